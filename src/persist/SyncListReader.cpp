#include "persist/SyncListXml.h"

#include "app/BusyState.h"
#include "persist/XmlEscape.h"
#include "platform/SystemError.h"
#include "tags/AudioFile.h"
#include "tags/FileEx.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads `text` as a decimal integer the lenient way: leading blanks, an optional sign, then
// digits up to the first other character; no digits reads 0. Large values stop at the int
// range. False for a negative value.
bool ParseIndent(QStringView text, int& level) {
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && IsBlank(text[i].unicode())) {
        ++i;
    }
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    constexpr int kMax = std::numeric_limits<int>::max();
    int value = 0;
    for (; i < size && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int digit = text[i].unicode() - u'0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    level = value;
    return !negative || value == 0;
}

// The item of a file row, with as much of the file read as `eDetails` asks. A file that does not
// exist or is no regular file is missing, for the same reason, whichever is asked; without tags
// the file is not opened, so one without read permission is found out only when it is copied.
std::unique_ptr<CFileAssocData> ReadFileItem(const QString& path, EFileDetails eDetails,
                                             QString& reason) {
    auto file = std::make_unique<CFileAssocData>();
    if (eDetails == EFileDetails::All) {
        // One open gives both the metadata and, when it fails, the reason.
        file->ReadFileInfo(*Tags::OpenAudioFile(path, &reason));
    } else {
        // One stat by path gives the size and times; the file is neither opened nor read.
        Tags::CFileEx facts;
        facts.ReadFacts(path, &reason);
        file->ReadFileFacts(facts);
    }
    return file;
}

// The item of one Item element, or null when the element is not a valid row. A file row whose
// file cannot be opened is kept, marked missing with the name and folder of its path (the list
// may have been opened while its drive is away: dropping the row would lose it at the next
// save), and added to `unreadable` when given.
std::unique_ptr<CAssocData> ReadItem(const QXmlStreamAttributes& attributes, int& level,
                                     EFileDetails eDetails, QList<tagUNREADABLE_FILE>* unreadable) {
    if (!attributes.hasAttribute(u"type"_qs) || !attributes.hasAttribute(u"indent"_qs)) {
        return nullptr;
    }
    const QStringView type = attributes.value(u"type"_qs);
    const bool folder = type.compare(u"folder", Qt::CaseInsensitive) == 0;
    if (!folder && type.compare(u"file", Qt::CaseInsensitive) != 0) {
        return nullptr;
    }
    if (!ParseIndent(attributes.value(u"indent"_qs), level)) {
        return nullptr;
    }
    QString data = attributes.value(u"data"_qs).toString();
    if (attributes.value(u"escaped"_qs) == u"1") {
        QString plain;
        if (!Persist::UnescapeFromXml(data, plain)) {
            return nullptr;
        }
        data = plain;
    }
    if (data.isEmpty()) {
        return nullptr;
    }
    if (folder) {
        return std::make_unique<CFolderAssocData>(data);
    }
    QString reason;
    std::unique_ptr<CFileAssocData> file = ReadFileItem(data, eDetails, reason);
    if (file->m_bMissing && unreadable) {
        unreadable->append({data, reason});
    }
    return file;
}

// The most attributes an element may have; the format uses four. Qt's reader compares every
// attribute of a start tag with every other once the tag is complete, at a cost that grows with
// the square of their number (100,000 attributes take many seconds), so a tag with more is
// refused before the reader sees its end.
constexpr int kMaxAttributes = 32;

// Follows the markup in the characters of a document and counts the attributes of each start
// tag: each holds one "=" outside quotes, and nothing else there does. Comments, CDATA sections
// and processing instructions are passed over. After any other "<!" (a document type
// declaration, or markup that is not well-formed) nothing more is counted: the reader stops
// the read there.
class CAttributeCounter {
public:
    // Takes the next characters; false once a start tag holds more than kMaxAttributes.
    bool Scan(QStringView text) {
        for (const QChar ch : text) {
            if (!Step(ch.unicode())) {
                return false;
            }
        }
        return true;
    }

private:
    enum class EState { Text, Open, StartTag, EndTag, Bang, BangDash, Comment, CData, Pi, Done };

    // Enters a construct that ends with two given characters and ">".
    void EnterSection(EState state) {
        m_eState = state;
        m_cLast = m_cBeforeLast = 0;
    }
    // Whether `c` is the ">" after `first` and `second` (any character when `first` is 0).
    bool Closes(char16_t c, char16_t first, char16_t second) {
        const bool closes =
            c == u'>' && m_cLast == second && (first == 0 || m_cBeforeLast == first);
        m_cBeforeLast = m_cLast;
        m_cLast = c;
        return closes;
    }

    bool Step(char16_t c) {
        switch (m_eState) {
        case EState::Text:
            if (c == u'<') {
                m_eState = EState::Open;
            }
            break;
        case EState::Open:
            if (c == u'!') {
                m_eState = EState::Bang;
            } else if (c == u'?') {
                EnterSection(EState::Pi);
            } else if (c == u'/') {
                m_eState = EState::EndTag;
            } else {
                m_eState = EState::StartTag;
                m_nAttributes = 0;
                m_cQuote = 0;
                return Step(c);
            }
            break;
        case EState::StartTag:
            if (m_cQuote != 0) {
                if (c == m_cQuote) {
                    m_cQuote = 0;
                }
            } else if (c == u'"' || c == u'\'') {
                m_cQuote = c;
            } else if (c == u'=') {
                return ++m_nAttributes <= kMaxAttributes;
            } else if (c == u'>') {
                m_eState = EState::Text;
            }
            break;
        case EState::EndTag:
            if (c == u'>') {
                m_eState = EState::Text;
            }
            break;
        case EState::Bang:
            if (c == u'-') {
                m_eState = EState::BangDash;
            } else if (c == u'[') {
                EnterSection(EState::CData);
            } else {
                m_eState = EState::Done;
            }
            break;
        case EState::BangDash:
            if (c == u'-') {
                EnterSection(EState::Comment);
            } else {
                m_eState = EState::Done;
            }
            break;
        case EState::Comment:
            if (Closes(c, u'-', u'-')) {
                m_eState = EState::Text;
            }
            break;
        case EState::CData:
            if (Closes(c, u']', u']')) {
                m_eState = EState::Text;
            }
            break;
        case EState::Pi:
            if (Closes(c, 0, u'?')) {
                m_eState = EState::Text;
            }
            break;
        case EState::Done:
            break;
        }
        return true;
    }

    EState m_eState = EState::Text;
    int m_nAttributes = 0;
    char16_t m_cQuote = 0;
    char16_t m_cLast = 0;
    char16_t m_cBeforeLast = 0;
};

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The encoding that an XML declaration (its bytes up to "?>") names; empty when it names none.
QByteArray DeclaredEncoding(QByteArrayView declaration) {
    static const QRegularExpression kEncoding(
        uR"([ \t\r\n]encoding[ \t\r\n]*=[ \t\r\n]*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"_qs);
    const QRegularExpressionMatch match = kEncoding.match(QString::fromLatin1(declaration));
    return match.hasMatch() ? match.captured(2).toLatin1() : QByteArray();
}

// The bytes of a document for the XML reader, each block handed over only after the counter
// has seen its characters. A block with a start tag of too many attributes is held back and
// reads as an error, so the reader never completes that tag. The counter sees the characters as
// the reader decodes them: UTF-16 or UTF-32 when the first bytes say so, else in the encoding
// that the XML declaration names, else in UTF-8.
class CGuardedDevice : public QIODevice {
public:
    explicit CGuardedDevice(QIODevice& source) : m_source(source) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool HasTooManyAttributes() const { return m_bTooMany; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        while (m_nReadyPos == m_baReady.size() && !m_bTooMany && !m_bEnded) {
            const QByteArray block = m_source.read(kBlockSize);
            m_bEnded = block.isEmpty();
            Take(block);
        }
        if (m_bTooMany) {
            return -1;
        }
        const qint64 size = std::min<qint64>(maxSize, m_baReady.size() - m_nReadyPos);
        std::memcpy(data, m_baReady.constData() + m_nReadyPos, static_cast<size_t>(size));
        m_nReadyPos += size;
        return size;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 kBlockSize = 64 * 1024;
    // Bytes looked at before the encoding is chosen, unless the document is shorter.
    static constexpr qsizetype kHeadSize = 64;

    void Take(const QByteArray& block) {
        if (m_decoder.isValid()) {
            Pass(block, 0);
            return;
        }
        m_baHead += block;
        const qsizetype declarationEnd = ChooseDecoder();
        if (declarationEnd >= 0) {
            Pass(std::exchange(m_baHead, {}), declarationEnd);
        }
    }

    // Counts in `bytes` from `from` on and makes all of them ready, or refuses them.
    void Pass(const QByteArray& bytes, qsizetype from) {
        const QString text = m_decoder.decode(QByteArrayView(bytes).sliced(from));
        if (!m_counter.Scan(text)) {
            m_bTooMany = true;
            return;
        }
        m_baReady = m_baReady.sliced(m_nReadyPos) + bytes;
        m_nReadyPos = 0;
    }

    // Chooses the decoder once the head of the document tells it, and gives where the
    // characters to count start (after an XML declaration whose encoding governs what follows);
    // -1 while more of the head is needed.
    qsizetype ChooseDecoder() {
        const QByteArrayView head(m_baHead);
        if (head.size() < kHeadSize && !m_bEnded) {
            return -1;
        }
        const std::optional<QStringConverter::Encoding> unicode =
            QStringConverter::encodingForData(head, u'<');
        if (unicode && *unicode != QStringConverter::Utf8) {
            m_decoder = QStringDecoder(*unicode);
            return 0;
        }
        const qsizetype start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
        const QByteArrayView text = head.sliced(start);
        const bool declaration = text.size() > 5 && text.startsWith("<?xml") && IsXmlSpace(text[5]);
        const qsizetype end = declaration ? text.indexOf("?>") : -1;
        if (declaration && end < 0 && !m_bEnded && head.size() < kBlockSize) {
            return -1;
        }
        m_decoder = QStringDecoder(QStringDecoder::Utf8);
        if (end < 0) {
            // No declaration, or one that goes on past a block: that is counted as a processing
            // instruction.
            return 0;
        }
        const QByteArray name = DeclaredEncoding(text.first(end));
        if (!name.isEmpty()) {
            QStringDecoder named(name.constData());
            if (named.isValid()) {
                m_decoder = std::move(named);
            }
        }
        return start + end + 2;
    }

    QIODevice& m_source;
    QStringDecoder m_decoder; // invalid until chosen
    CAttributeCounter m_counter;
    QByteArray m_baHead;  // the first bytes, until the decoder is chosen
    QByteArray m_baReady; // counted bytes for the reader, from m_nReadyPos on
    qsizetype m_nReadyPos = 0;
    bool m_bEnded = false;
    bool m_bTooMany = false;
};

// Ends a read that refused the document: no rows, and `error` in the report.
bool Refuse(std::vector<CRowStore::tagROW>& rows, tagSYNCLIST_READ_REPORT* report,
            const QString& error) {
    rows.clear();
    if (report) {
        report->strError = error;
        report->arrUnreadableFiles.clear();
    }
    return false;
}

bool ParseSyncList(QIODevice& device, std::vector<CRowStore::tagROW>& rows,
                   tagSYNCLIST_READ_REPORT* report, EFileDetails eDetails) {
    rows.clear();
    if (report) {
        *report = {};
    }
    QList<tagUNREADABLE_FILE>* unreadable = report ? &report->arrUnreadableFiles : nullptr;
    CGuardedDevice guarded(device);
    QXmlStreamReader reader(&guarded);
    // Depth of the element being read: 1 inside the root, 2 inside an Item, and so on. Elements
    // below the root's children are only counted, never kept, so deep nesting costs no more
    // than the reader's own tag stack.
    qint64 depth = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            // The format has none; a document type declaration could change what is read.
            return Refuse(
                rows, report,
                QCoreApplication::translate("Corvalen", "it holds a document type declaration"));
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                if (reader.qualifiedName().compare(u"SyncList", Qt::CaseInsensitive) != 0) {
                    return Refuse(rows, report,
                                  QCoreApplication::translate(
                                      "Corvalen", "its root element is <%1>, not <SyncList>")
                                      .arg(reader.qualifiedName()));
                }
            } else if (depth == 2) {
                App::StepProgress();
                if (reader.qualifiedName().compare(u"Item", Qt::CaseInsensitive) == 0) {
                    int level = 0;
                    if (std::unique_ptr<CAssocData> item =
                            ReadItem(reader.attributes(), level, eDetails, unreadable)) {
                        rows.push_back({std::move(item), level, 0, kImageOnDemand});
                    }
                }
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::EntityReference:
            if (depth == 1) {
                App::StepProgress();
            }
            break;
        default:
            break;
        }
    }
    if (guarded.HasTooManyAttributes()) {
        return Refuse(
            rows, report,
            QCoreApplication::translate("Corvalen", "an element has more than %1 attributes")
                .arg(kMaxAttributes));
    }
    if (reader.hasError()) {
        return Refuse(rows, report,
                      QCoreApplication::translate("Corvalen", "line %1, column %2: %3")
                          .arg(reader.lineNumber())
                          .arg(reader.columnNumber())
                          .arg(reader.errorString()));
    }
    return true;
}

} // namespace

bool ReadSyncList(CRowStore& store, QIODevice& device, tagSYNCLIST_READ_REPORT* report,
                  EFileDetails eDetails) {
    std::vector<CRowStore::tagROW> rows;
    if (!ParseSyncList(device, rows, report, eDetails)) {
        return false;
    }
    store.ReplaceAllRows(std::move(rows));
    return true;
}

bool OpenSyncListFile(const QString& path, QFile& file, QString& error) {
    // O_NONBLOCK: a FIFO is refused below instead of waiting in open() for a writer.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = Platform::GetSystemErrorText(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        error = Platform::GetSystemErrorText(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(status.st_mode)) {
        error = Platform::NotRegularFileReason(status.st_mode);
        ::close(fd);
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        error = file.errorString();
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadSyncList(CRowStore& store, const QString& path, tagSYNCLIST_READ_REPORT* report,
                  EFileDetails eDetails) {
    QFile file;
    QString error;
    if (!OpenSyncListFile(path, file, error)) {
        if (report) {
            *report = {error, {}};
        }
        return false;
    }
    return ReadSyncList(store, file, report, eDetails);
}
