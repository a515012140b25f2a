// SPDX-License-Identifier: MIT
// The two crater textures, embedded as raw pixels so that showing them needs no decoding.
#pragma once

#include <QImage>

enum class CraterTexture { Dark, Lit };

// Texture pixels per picture pixel: 1 for ordinary screens, 2 for the finer textures that
// screens above a device pixel ratio of 1 get.
inline constexpr int TEXTURE_SCALES[] = {1, 2};
inline constexpr int FINE_TEXTURE_SCALE = 2;

// Size of a texture at scale 1, in picture pixels.
inline constexpr int TEXTURE_WIDTH = 193;
inline constexpr int TEXTURE_HEIGHT = 183;

// Embedded pixels are stored as QImage::Format_RGB32 rows, this many bytes a pixel.
inline constexpr int TEXTURE_BYTES_PER_PIXEL = 4;

// The resource file a texture's pixels live in, relative to the image folder.
constexpr const char *CraterTextureFile(CraterTexture which, int scale)
{
    const bool fine = scale == FINE_TEXTURE_SCALE;
    if (which == CraterTexture::Dark)
        return fine ? "texture_dark@2x.rgb32" : "texture_dark.rgb32";
    return fine ? "texture_lit@2x.rgb32" : "texture_lit.rgb32";
}

// The texture at scale 1 or FINE_TEXTURE_SCALE (TEXTURE_WIDTH * scale by TEXTURE_HEIGHT * scale),
// sharing the embedded pixels without a copy; a null image for any other scale.
QImage CraterTextureImage(CraterTexture which, int scale);
