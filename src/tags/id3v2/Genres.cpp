// Resolution of the "(n)" genre references that TCON frames carry.
#include "tags/GenreNames.h"
#include "tags/id3v2/ID3v2Tag.h"
#include "tags/id3v2/LeadingNumber.h"
#include "tags/id3v2/TextFrame.h"

#include <algorithm>

namespace Tags::ID3v2Tag {
namespace {

constexpr int kMaxRefinement = 79;

// Appends what one TCON string stands for to `resolved`.
void ResolveGenre(const QString& text, QStringList& resolved) {
    if (text.isEmpty() || text.at(0) != u'(') {
        resolved.append(text);
        return;
    }
    // "(" then a decimal integer, optionally signed, white space allowed before it.
    qsizetype i = 1;
    const std::optional<qint64> number = ReadLeadingNumber(text, i);
    if (!number) {
        resolved.append(text);
        return;
    }
    const qint64 genre = *number;
    if (genre >= 0 && genre < kGenreCount)
        resolved.append(GenreNames(static_cast<int>(genre)));
    else if (genre >= kGenreCount && genre <= 255)
        resolved.append(QString());
    // A refinement: after ")" and optional white space, the run of non-space characters.
    if (i >= text.size() || text.at(i) != u')')
        return;
    ++i;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const qsizetype start = i;
    while (i < text.size() && i - start < kMaxRefinement && !text.at(i).isSpace())
        ++i;
    if (i > start)
        resolved.append(text.mid(start, i - start));
}

} // namespace

void CID3v2::ResolveGenres(CTextFrame& frame) {
    QStringList resolved;
    for (const QString& text : frame.GetStrings())
        ResolveGenre(text, resolved);
    frame.SetStrings(resolved);
}

} // namespace Tags::ID3v2Tag
