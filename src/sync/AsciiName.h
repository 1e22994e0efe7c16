#pragma once

#include <QString>

// `name` in 7-bit ASCII, for players that read nothing else: letters lose their accents ("é" is
// "e", "Å" is "A"), letters without a decomposition are spelt as their languages spell them in
// ASCII ("ß" is "ss", "æ" is "ae", "ø" is "o", "ł" is "l", "þ" is "th"), compatibility forms
// take their plain form (full-width "Ａ" is "A", "ﬁ" is "fi"), and every other character outside
// ASCII becomes "_" (one per character, a surrogate pair as one). ASCII text is left as it is,
// and the result is itself left unchanged. Copies the name only when it changes.
QString AsciiName(const QString& name);
