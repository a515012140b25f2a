// SPDX-License-Identifier: MIT
// The Moon's two textures, its face lit and in earthshine, embedded as raw pixels so that showing
// them needs no decoding.
#pragma once

#include "res/texture_layout.h"

#include <QImage>
#include <QRect>

// The texture at scale 1 or FINE_TEXTURE_SCALE (TEXTURE_WIDTH * scale by TEXTURE_HEIGHT * scale)
// in QImage::Format_RGB32: at scale 1 sharing the embedded pixels without a copy, at the fine
// scale unpacked from its palette; a null image for any other scale.
QImage MoonTextureImage(MoonTexture which, int scale);

// The same texture with only the pixels under `area` filled in, where `area` is a part of the
// picture in picture pixels and the texture repeats across the picture from its top-left corner,
// as a brush anchored there lays it. The other pixels are 0 and must not be shown. At scale 1 the
// whole texture is shared anyway; at the fine scale only the area is unpacked, which is all a
// disc filled through such a brush ever reads.
QImage MoonTextureImage(MoonTexture which, int scale, const QRect &area);
