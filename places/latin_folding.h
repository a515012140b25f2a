// SPDX-License-Identifier: MIT
// Names compared as a person reads them: "São Paulo", "SAO PAULO" and
// "Sao_Paulo" are one city to whoever types it.
#pragma once

#include <string>
#include <string_view>

// UTF-8 text in lower case with the Latin letters' accents dropped: "são
// paulo" and "SÃO PAULO" give "sao paulo", "Tromsø" "tromso", "Hồ Chí Minh"
// "ho chi minh", and a letter that ASCII writes as two by those two ("Ærø"
// "aero", "Straße" "strasse"). Combining accents are dropped too; other
// characters, and bytes that are not UTF-8, stay as they are.
std::string FoldedLatin(std::string_view text);
