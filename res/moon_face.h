// SPDX-License-Identifier: MIT
// MoonFace: the Moon's near side as the repository keeps it (res/moon_face.png), sampled onto
// grids of any resolution for the textures and the icon.
#pragma once

#include <QImage>
#include <QString>

#include <vector>

// The face is addressed in disc coordinates: (0, 0) is the face's centre, x grows to the right
// and y downwards, and the limb is the unit circle, north up. The image file is a square grey
// picture whose limb touches its four edges; what lies outside the limb is never read.
class MoonFace
{
public:
    // A null face when the file is missing, unreadable or not square.
    static MoonFace Load(const QString &path);

    bool IsNull() const { return m_grey.isNull(); }

    // Brightness from 0 to 255 of a cell of side `step` centred at (x, y): the mean of the image
    // under the cell, so that a cell spanning many image pixels shows what the eye would.
    // Points past the limb take the brightness of the limb on the same radius, so a cell that
    // straddles it, or a texture pixel outside the disc that a smooth edge reads, stays as
    // bright as the ground at the edge.
    double Mean(double x, double y, double step) const;

    // Cell (i, j) of a width by height grid is the cell of side `step` centred at
    // (x0 + (i + 0.5) * step, y0 + (j + 0.5) * step); row after row.
    std::vector<double> Grid(double x0, double y0, double step, int width, int height) const;

private:
    double At(double x, double y) const;

    QImage m_grey;
    double m_radius = 0.0; // image pixels from the centre to the limb
    double m_reach = 0.0;  // the farthest radius read, in disc units: just inside the limb
};
