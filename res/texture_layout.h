// SPDX-License-Identifier: MIT
// The Moon's textures as the build makes them and the program embeds them:
// their sizes, scales and files, known to both.
#pragma once

enum class MoonTexture { Dark, Lit };

// Texture pixels per picture pixel: 1 for ordinary screens, 2 for the finer textures that
// screens above a device pixel ratio of 1 get.
inline constexpr int TEXTURE_SCALES[] = {1, 2};
inline constexpr int FINE_TEXTURE_SCALE = 2;

// Size of a texture at scale 1, in picture pixels.
inline constexpr int TEXTURE_WIDTH = 193;
inline constexpr int TEXTURE_HEIGHT = 183;

// Where the picture's disc lies on the textures, in picture pixels: the top-left corner and side of
// its square. The face fills it, its limb on the disc's outline; whatever draws the face elsewhere
// maps this square onto its own disc.
inline constexpr int TEXTURE_DISC_LEFT = 12;
inline constexpr int TEXTURE_DISC_TOP = 5;
inline constexpr int TEXTURE_DISC_SIDE = 111;

// The scale-1 textures are embedded as QImage::Format_RGB32 rows, this many bytes a pixel, and
// used in place. The fine ones, needed only on fine screens, are kept four times smaller: a
// palette of TEXTURE_PALETTE_SIZE 32-bit colours, then one byte a pixel.
inline constexpr int TEXTURE_BYTES_PER_PIXEL = 4;
inline constexpr int TEXTURE_PALETTE_SIZE = 256;

// The size of a texture's embedded file.
constexpr long long MoonTextureFileSize(int scale)
{
    const long long pixels = static_cast<long long>(TEXTURE_WIDTH) * scale * TEXTURE_HEIGHT * scale;
    return scale == 1 ? pixels * TEXTURE_BYTES_PER_PIXEL : TEXTURE_PALETTE_SIZE * 4 + pixels;
}

// The resource file a texture's pixels live in, relative to the image folder.
constexpr const char *MoonTextureFile(MoonTexture which, int scale)
{
    const bool fine = scale == FINE_TEXTURE_SCALE;
    if (which == MoonTexture::Dark)
        return fine ? "texture_dark@2x.idx8" : "texture_dark.rgb32";
    return fine ? "texture_lit@2x.idx8" : "texture_lit.rgb32";
}
