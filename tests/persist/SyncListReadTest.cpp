/*
 * Tests reading sync-list XML into a CRowStore, both from bytes and from a path. Each test gets a
 * fresh folder holding a real MP3, whose tags the file rows are expected to load. The cases cover
 * lenient indents, names in any case, and rows skipped as not valid. They also cover refusals that
 * keep the existing rows and say why in the report. Other cases keep missing files' rows and write
 * them back byte for byte, read other encodings, and handle huge or deeply nested input. The rest
 * refuse files that are not regular and enforce the 32-attribute limit before parsing.
 */
#include "persist/SyncListXml.h"

#include "FifoRescuer.h"
#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"
#include "SyncListTestUtil.h"
#include "TempDir.h"

#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace SyncListTest;

namespace {

// One folder row as an Item element on its own tab-indented line; data is spliced in as is, so the
// caller supplies any escaping.
QByteArray FolderItem(const QByteArray& data, const QByteArray& indent = "0") {
    return "\n\t<Item type=\"folder\" indent=\"" + indent + "\" data=\"" + data + "\"/>";
}

class SyncListReadTest : public ::testing::Test {
protected:
    // m_strMp3 is the full path of the song.mp3 written into this test's own folder.
    void SetUp() override { m_strMp3 = m_dir.WriteFile(u"song.mp3"_qs, Mp3Bytes()); }
    // UTF-8 bytes of the path, for splicing into a document.
    QByteArray Mp3Path() const { return m_strMp3.toUtf8(); }

    CTempDir m_dir;
    QString m_strMp3;
    CRowStore m_store;
};

} // namespace

TEST_F(SyncListReadTest, FileRowsReadTheirMetadataFromTheFile) {
    const QString path =
        m_dir.WriteFile(u"list.xml"_qs, Document(FolderItem("Band") +
                                                 "\n\t<Item type=\"file\" indent=\"1\" data=\"" +
                                                 Mp3Path() + "\"/>"));
    ASSERT_TRUE(ReadSyncList(m_store, path));
    // Each row reads as kind|data|level: F for a folder row, f for a file row.
    EXPECT_EQ(Describe(m_store), QStringList({u"F|Band|0"_qs, u"f|"_qs + m_strMp3 + u"|1"_qs}));
    const auto* file = dynamic_cast<const CFileAssocData*>(m_store.GetItem(1));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->m_strTitle, u"Song"_qs);
    EXPECT_EQ(file->m_strArtist, u"Singer"_qs);
    EXPECT_EQ(file->m_nBitRate, 128);
    EXPECT_EQ(file->m_nSize, static_cast<quint64>(Mp3Bytes().size()));
    // The row image is set from the row's kind during the read.
    EXPECT_EQ(m_store.GetRowImage(1), kImageFile) << "the image follows the kind";
    // A read selects no row.
    EXPECT_EQ(m_store.GetSelectedCount(), 0);
}

TEST_F(SyncListReadTest, IndentIsReadTheLenientWay) {
    // The lenient rule the table spells out: leading whitespace and one '+' are skipped, and ASCII
    // digits are read up to the first non-digit. Anything else reads as 0, as do "0x10" and the
    // Arabic-Indic digit. A negative number drops the row, and an overflowing one is clamped to
    // kMaxRowLevel.
    const struct {
        QByteArray indent;
        int level; // -1: the row is skipped
    } cases[] = {
        {"3", 3},
        {"  7", 7},
        {"&#9;&#10; 5", 5},
        {"+2", 2},
        {"4abc", 4},
        {"12 3", 12},
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"-0", 0},
        {"0x10", 0},
        {"-1", -1},
        {" -25x", -1},
        {"- 3", 0},
        {"\xd9\xa3", 0},
        {"99999999999999", kMaxRowLevel},
        {"007", 7},
    };
    QByteArray items;
    QStringList expected;
    int n = 0;
    for (const auto& c : cases) {
        const QString name = u"case"_qs + QString::number(n++);
        items += FolderItem(name.toUtf8(), c.indent);
        if (c.level >= 0) {
            expected.append(u"F|"_qs + name + u'|' + QString::number(c.level));
        }
    }
    // A missing indent attribute drops the row, unlike an empty one, which reads as 0.
    items += "\n\t<Item type=\"folder\" data=\"no indent\"/>";
    ASSERT_TRUE(ReadFromBytes(m_store, Document(items)));
    EXPECT_EQ(Describe(m_store), expected);
}

TEST_F(SyncListReadTest, NamesAndKindsAreComparedWithoutRegardToCase) {
    // The root name, the element names and the type values are all accepted in any case.
    ASSERT_TRUE(ReadFromBytes(m_store, "<SYNCLIST><item type=\"FOLDER\" indent=\"0\" data=\"a\"/>"
                                       "<ItEm type=\"File\" indent=\"1\" data=\"" +
                                           Mp3Path() + "\"/></SYNCLIST>"));
    EXPECT_EQ(Describe(m_store), QStringList({u"F|a|0"_qs, u"f|"_qs + m_strMp3 + u"|1"_qs}));
}

TEST_F(SyncListReadTest, RowsThatAreNotValidAreSkipped) {
    const QByteArray items =
        FolderItem("first") + "\n\t<Item type=\"playlist\" indent=\"0\" data=\"other kind\"/>" +
        "\n\t<Item indent=\"0\" data=\"no kind\"/>" + "\n\t<Item type=\"folder\" indent=\"0\"/>" +
        FolderItem("") + "\n\t<Item type=\"file\" indent=\"0\" data=\"" + Mp3Path() + ".gone\"/>" +
        "\n\t<!-- <Item type=\"folder\" indent=\"0\" data=\"comment\"/> -->" +
        "\n\t<Other type=\"folder\" indent=\"0\" data=\"other element\"/>" +
        "\n\t<?pi data?>text between" +
        "\n\t<Item type=\"folder\" indent=\"1\" data=\"outer\"><Item type=\"folder\" "
        "indent=\"0\" data=\"nested\"/><x><Item type=\"folder\" indent=\"0\" "
        "data=\"deeper\"/></x></Item>" +
        "\n\t<Item type=\"folder\" indent=\"0\" data=\"bad \\u12\" escaped=\"1\"/>" +
        "\n\t<Item type=\"folder\" indent=\"0\" data=\"\\u0041 as text\"/>" +
        "\n\t<Item type=\"folder\" indent=\"0\" data=\"\\u0041\\\\\" escaped=\"1\"/>" +
        "\n\t<Item type=\"file\" indent=\"2\" data=\"" + Mp3Path() + "\"/>";
    CRecordingBusyHost busy;
    ASSERT_TRUE(ReadFromBytes(m_store, Document(items)));
    // The row of a file that is gone is no invalid row: it is kept (see below).
    EXPECT_EQ(Describe(m_store), QStringList({u"F|first|0"_qs, u"f|"_qs + m_strMp3 + u".gone|0"_qs,
                                              u"F|outer|1"_qs, u"F|\\u0041 as text|0"_qs,
                                              u"F|A\\|0"_qs, u"f|"_qs + m_strMp3 + u"|2"_qs}));
    // One step per node directly inside the root: 12 elements, the comment, the processing
    // instruction and 15 texts ("text between" runs on into the next line's text).
    EXPECT_EQ(busy.Count(u"step"_qs), 29);
}

TEST_F(SyncListReadTest, FailedReadKeepsTheRows) {
    const QByteArray item = FolderItem("new");
    // Each of these refuses the whole document. They are: empty or non-XML input, a wrong or
    // namespaced root, unclosed or mismatched tags, a second root or trailing text, and any
    // DOCTYPE. Undeclared entities, control characters raw or as references, U+FFFE and truncated
    // UTF-8 are refused too.
    const QByteArray documents[] = {
        "",
        "not xml at all",
        "<Other version=\"1.0\">" + item + "</Other>",
        "<SyncListX/>",
        "<x:SyncList xmlns:x=\"urn:x\"/>",
        "<?xml version=\"1.0\"?>\n<SyncList version=\"1.0\">" + item,
        "<SyncList>" + item + "<Item></SyncList>",
        "<SyncList>" + item + "</SyncList><SyncList/>",
        "<SyncList>" + item + "</SyncList>trailing text",
        "<!DOCTYPE SyncList [<!ENTITY e \"x\">]><SyncList>" + FolderItem("&e;") + "</SyncList>",
        "<!DOCTYPE SyncList SYSTEM \"file:///etc/passwd\"><SyncList>" + item + "</SyncList>",
        "<SyncList>" + FolderItem("&undeclared;") + "</SyncList>",
        "<SyncList>" + FolderItem("&#1;") + "</SyncList>",
        "<SyncList>" + FolderItem("raw \x01 control") + "</SyncList>",
        "<SyncList>" + FolderItem("\xef\xbf\xbe") + "</SyncList>",
        "<SyncList>" + FolderItem("bad utf-8 \xc3") + "</SyncList>",
    };
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        // The rows include the marks on the second row, which a refused read has to keep as well.
        SetRows(m_store, u"F:Keep/0 f:x.mp3/1*!"_qs);
        EXPECT_FALSE(ReadFromBytes(m_store, document));
        EXPECT_EQ(PrintRows(m_store), u"F:Keep/0 f:x.mp3/1*!"_qs);
    }

    SetRows(m_store, u"F:Keep/0"_qs);
    // A missing file and a directory fail like a bad document, and the rows stay.
    EXPECT_FALSE(ReadSyncList(m_store, m_dir.FilePath(u"missing.xml"_qs)));
    EXPECT_FALSE(ReadSyncList(m_store, m_dir.Path()));
    EXPECT_EQ(PrintRows(m_store), u"F:Keep/0"_qs);
}

TEST_F(SyncListReadTest, ReportSaysWhyADocumentWasRefused) {
    const struct {
        QByteArray document;
        QString error;
    } cases[] = {
        {"<Other version=\"1.0\">" + FolderItem("a") + "</Other>",
         u"its root element is <Other>, not <SyncList>"_qs},
        {"<x:SyncList xmlns:x=\"urn:x\"/>", u"its root element is <x:SyncList>, not <SyncList>"_qs},
        {"<!DOCTYPE SyncList><SyncList/>", u"it holds a document type declaration"_qs},
        {"", u"line 1, column 0: Premature end of document."_qs},
        {"<SyncList>\n" + FolderItem("a") + "\n<Item></SyncList>",
         u"line 4, column 17: Opening and ending tag mismatch."_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document.toStdString());
        // What the report held before is replaced as a whole.
        tagSYNCLIST_READ_REPORT report{u"old"_qs, {{u"/old.mp3"_qs, u"old"_qs}}};
        EXPECT_FALSE(ReadFromBytes(m_store, c.document, &report));
        EXPECT_EQ(report.strError, c.error);
        EXPECT_TRUE(report.arrUnreadableFiles.isEmpty());
    }

    // A document that fails after a row whose file is missing reports no left-out row: no row
    // was read.
    tagSYNCLIST_READ_REPORT report;
    // The missing file's row comes before the error, yet a refused document lists no unreadable
    // files.
    EXPECT_FALSE(ReadFromBytes(
        m_store, "<SyncList><Item type=\"file\" indent=\"0\" data=\"" + Mp3Path() + ".gone\"/>",
        &report));
    EXPECT_TRUE(report.strError.startsWith(u"line 1, column "_qs));
    EXPECT_TRUE(report.arrUnreadableFiles.isEmpty());

    // Reading by path gives the reason the list's own file could not be opened.
    const QString missing = m_dir.FilePath(u"missing.xml"_qs);
    EXPECT_FALSE(ReadSyncList(m_store, missing, &report));
    QFile file(missing);
    EXPECT_FALSE(file.open(QIODevice::ReadOnly));
    // The reason is the text QFile gives for the same path.
    EXPECT_EQ(report.strError, file.errorString());
    EXPECT_FALSE(report.strError.isEmpty());
}

TEST_F(SyncListReadTest, ReportListsTheFileRowsThatCannotBeOpenedWithTheirReason) {
    const QString gone = m_dir.FilePath(u"gone.mp3"_qs);
    // The U+0001 gets into the name only through the escaped form in the document.
    const QString controlName = m_dir.FilePath(u"a\u0001b.mp3"_qs);
    const QByteArray items =
        "\n\t<Item type=\"file\" indent=\"0\" data=\"" + gone.toUtf8() + "\"/>" +
        "\n\t<Item type=\"file\" indent=\"0\" data=\"" + Mp3Path() + "\"/>" +
        "\n\t<Item type=\"FILE\" indent=\"1\" data=\"" + m_dir.Path().toUtf8() + "\"/>" +
        "\n\t<Item type=\"file\" indent=\"0\" data=\"" + m_dir.Path().toUtf8() +
        "/a\\u0001b.mp3\" escaped=\"1\"/>" +
        // Rows left out as not valid are not listed, whatever their file.
        "\n\t<Item type=\"file\" indent=\"-1\" data=\"" + gone.toUtf8() + "\"/>" +
        "\n\t<Item type=\"file\" data=\"" + gone.toUtf8() + "\"/>" +
        "\n\t<Item type=\"file\" indent=\"0\" data=\"" + gone.toUtf8() + "\\u12\" escaped=\"1\"/>" +
        "\n\t<Item type=\"folder\" indent=\"0\" data=\"" + gone.toUtf8() + "\"/>" +
        "\n\t<Other type=\"file\" indent=\"0\" data=\"" + gone.toUtf8() + "\"/>";
    // A successful read also empties strError.
    tagSYNCLIST_READ_REPORT report{u"old"_qs, {}};
    ASSERT_TRUE(ReadFromBytes(m_store, Document(items), &report));
    EXPECT_TRUE(report.strError.isEmpty());
    EXPECT_EQ(Describe(m_store),
              QStringList({u"f|"_qs + gone + u"|0"_qs, u"f|"_qs + m_strMp3 + u"|0"_qs,
                           u"f|"_qs + m_dir.Path() + u"|1"_qs, u"f|"_qs + controlName + u"|0"_qs,
                           u"F|"_qs + gone + u"|0"_qs}));

    // Three are listed, in row order: the missing file, the directory and the name holding a
    // control character. The folder row naming the same missing path is kept but not listed,
    // because only file rows are opened.
    ASSERT_EQ(report.arrUnreadableFiles.size(), 3);
    // The reasons are the system's error texts for each failed open.
    const QString reasons[] = {u"No such file or directory"_qs, u"Is a directory"_qs,
                               u"No such file or directory"_qs};
    const QString paths[] = {gone, m_dir.Path(), controlName};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.arrUnreadableFiles[i].strPath, paths[i]);
        EXPECT_EQ(report.arrUnreadableFiles[i].strReason, reasons[i]);
    }
}

// A list opened while its music is away keeps every row: the rows of files that cannot be opened
// are marked missing, know only their name and folder, and are written back unchanged.
TEST_F(SyncListReadTest, RowsOfMissingFilesAreKeptMarkedAndWrittenBackUnchanged) {
    const QByteArray gone = m_dir.FilePath(u"away/gone.mp3"_qs).toUtf8();
    const QByteArray document =
        Document(FolderItem("Rock") + "\n\t<Item type=\"file\" indent=\"1\" data=\"" + gone +
                 "\"/>\n\t<Item type=\"file\" indent=\"1\" data=\"" + Mp3Path() + "\"/>");
    ASSERT_TRUE(ReadFromBytes(m_store, document));
    ASSERT_EQ(m_store.GetRowCount(), 3);
    EXPECT_EQ(m_store.GetMissingCount(), 1);
    const auto* file = dynamic_cast<const CFileAssocData*>(m_store.GetItem(1));
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->m_bMissing);
    EXPECT_EQ(file->m_strName, u"gone.mp3"_qs);
    // For a missing file only the path is known: name and folder are split from it, and the tags
    // and size stay empty.
    EXPECT_EQ(file->m_strFolder, m_dir.FilePath(u"away"_qs));
    EXPECT_TRUE(file->m_strTitle.isEmpty());
    EXPECT_EQ(file->m_nSize, 0u);
    EXPECT_FALSE(static_cast<const CFileAssocData*>(m_store.GetItem(2))->m_bMissing);
    // Writing has to give back exactly the bytes that were read, the missing row included.
    EXPECT_EQ(WriteToBytes(m_store), document);
}

TEST_F(SyncListReadTest, AnyWellFormedFormOfTheDocumentReads) {
    // 0xE9 is é in ISO-8859-1, so the declared encoding has to be honoured.
    QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SyncList>" +
                        FolderItem("Caf\xe9") + "</SyncList>";
    auto toUtf16 = QStringEncoder(QStringEncoder::Utf16LE);
    // The FF FE byte order mark is followed by UTF-16LE text.
    const QByteArray utf16 =
        "\xff\xfe" + QByteArray(toUtf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                        u"<SyncList><Item type=\"folder\" indent=\"0\" "
                                        u"data=\"Café\"/></SyncList>"_qs));
    // All five have to read as the one folder Café. They are: a UTF-8 BOM with single quotes and
    // CRLF; reordered attributes plus an unknown one; a leading comment with CDATA and a character
    // reference; Latin-1; and UTF-16.
    const QByteArray documents[] = {
        "\xef\xbb\xbf<?xml version='1.0' encoding='UTF-8'?>\r\n<SyncList version='1.0'>"
        "<Item type='folder' indent='0' data='Caf\xc3\xa9'></Item></SyncList>",
        "<SyncList><Item data=\"Caf\xc3\xa9\" indent=\"0\" type=\"folder\" "
        "extra=\"x\"/></SyncList>",
        "<!-- before --><SyncList><![CDATA[text]]>" + FolderItem("Caf&#xE9;") + "</SyncList>",
        latin1,
        utf16,
    };
    for (const QByteArray& document : documents) {
        SCOPED_TRACE(document.toStdString());
        SetRows(m_store, u"F:Old/0"_qs);
        ASSERT_TRUE(ReadFromBytes(m_store, document));
        EXPECT_EQ(Describe(m_store), QStringList{u"F|Café|0"_qs});
    }
}

TEST_F(SyncListReadTest, AHundredThousandRowsRoundTrip) {
    std::vector<CRowStore::tagROW> rows;
    rows.reserve(100000);
    for (int i = 0; i < 100000; ++i) {
        // Levels cycle from 0 to 4, so the round trip also checks the indents.
        rows.push_back({std::make_unique<CFolderAssocData>(u"Folder "_qs + QString::number(i)),
                        i % 5, 0, kImageOnDemand});
    }
    CRowStore store;
    store.ReplaceAllRows(std::move(rows));
    const QString path = m_dir.FilePath(u"big.xml"_qs);
    ASSERT_TRUE(WriteSyncList(store, path));

    ASSERT_TRUE(ReadSyncList(m_store, path));
    ASSERT_EQ(m_store.GetRowCount(), 100000);
    EXPECT_EQ(Describe(m_store), Describe(store));
}

TEST_F(SyncListReadTest, DeepNestingIsPassedOverWithoutRecursion) {
    // 100000 levels of <n> sit inside the first Item and again between the rows; they have to be
    // passed over without recursion, and B after them still has to be read.
    constexpr int kDepth = 100000;
    QByteArray deep;
    // Seven bytes per level for <n> and </n>, plus room for the wrapper.
    deep.reserve(kDepth * 7 + 100);
    for (int i = 0; i < kDepth; ++i) {
        deep += "<n>";
    }
    for (int i = 0; i < kDepth; ++i) {
        deep += "</n>";
    }
    const QByteArray document = Document("\n\t<Item type=\"folder\" indent=\"0\" data=\"A\">" +
                                         deep + "</Item>" + deep + FolderItem("B", "1"));
    ASSERT_TRUE(ReadFromBytes(m_store, document));
    EXPECT_EQ(Describe(m_store), QStringList({u"F|A|0"_qs, u"F|B|1"_qs}));
}

TEST_F(SyncListReadTest, AListThatIsNotARegularFileIsRefusedWithoutWaiting) {
    const QString fifo = m_dir.FilePath(u"pipe.xml"_qs);
    // 0600 gives read and write to the owner only; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // If the read ever blocks in opening the FIFO, this unblocks it, so a failure does not hang
    // the run.
    const CFifoRescuer rescuer(fifo);
    // A FIFO and a character device are refused before any read, so nothing blocks or reads
    // forever; a directory gives the system's own error text.
    const std::pair<QString, QString> cases[] = {
        {fifo, u"not a regular file"_qs},
        {u"/dev/zero"_qs, u"not a regular file"_qs},
        {m_dir.Path(), u"Is a directory"_qs},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path.toStdString());
        SetRows(m_store, u"F:Keep/0"_qs);
        tagSYNCLIST_READ_REPORT report;
        EXPECT_FALSE(ReadSyncList(m_store, path, &report));
        EXPECT_EQ(report.strError, reason);
        EXPECT_EQ(PrintRows(m_store), u"F:Keep/0"_qs);
    }
}

TEST_F(SyncListReadTest, AnElementWithAHundredThousandAttributesIsRefusedBeforeItIsParsed) {
    // 100000 distinct attributes precede the repeated a0 added below.
    QByteArray item = "\n\t<Item type=\"folder\" indent=\"0\" data=\"A\"";
    for (int i = 0; i < 100000; ++i) {
        item += " a" + QByteArray::number(i) + "=\"\"";
    }
    // A repeated name at the end: had the tag been parsed, its error would be the repetition.
    item += " a0=\"\"/>";
    QElapsedTimer timer;
    timer.start();
    tagSYNCLIST_READ_REPORT report;
    EXPECT_FALSE(ReadFromBytes(m_store, Document(item), &report));
    EXPECT_EQ(report.strError, u"an element has more than 32 attributes"_qs);
    // Counting 100000 attributes and refusing them has to finish within two seconds.
    EXPECT_LT(timer.elapsed(), 2000);
}

TEST_F(SyncListReadTest, AttributeLimitCountsOnlyTheAttributesOfTags) {
    // Makes count attributes a0, a1 and so on, each holding value in the given quote.
    const auto attributes = [](int count, char quote = '"', const QByteArray& value = "v") {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            text += " a" + QByteArray::number(i) + '=' + quote + value + quote;
        }
        return text;
    };
    const auto folder = [](const QByteArray& more) {
        return "\n\t<Item type=\"folder\" indent=\"0\" data=\"A\"" + more + "/>";
    };
    const QByteArray many = attributes(40);
    auto toUtf16 = QStringEncoder(QStringEncoder::Utf16LE);
    // U+3C41 and U+3D41 are "A<" and "A=" in bytes.
    const auto utf16 = [&](int count) {
        // The "A<" and "A=" characters sit in text before the Item, so counting raw bytes would
        // see a false tag; counting has to follow the declared encoding.
        return "\xff\xfe" +
               QByteArray(
                   toUtf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><SyncList>\u3c41"_qs +
                           QString(40, QChar(0x3d41)) +
                           QString::fromLatin1(folder(attributes(count))) + u"</SyncList>"_qs));
    };
    // The folder already has type, indent and data, so 29 more make 32, which is accepted, and 30
    // make 33, which is refused. Only real tags count: markup inside values, comments, CDATA, PIs
    // and text does not, nor do bytes inside multibyte characters.
    const struct {
        const char* szWhat;
        QByteArray baDocument;
        bool bRefused;
    } cases[] = {
        {"32 in all", Document(folder(attributes(29))), false},
        {"33 in all", Document(folder(attributes(30))), true},
        {"on the root", "<SyncList" + attributes(33) + ">" + folder("") + "</SyncList>", true},
        {"on a nested element",
         Document("<Item type=\"folder\" indent=\"0\" data=\"A\"><x" + many + "/></Item>"), true},
        {"'=', '>' and quotes inside values",
         Document(folder(" b='" + many + "' c=\"" + attributes(40, '\'', "x>") + "\"")), false},
        {"text, comment, CDATA, PI",
         Document(folder("") + "<!--<x" + many + ">--><![CDATA[<x" + many + ">]]><?pi <x" + many +
                  ">?>text =\"=\" >"),
         false},
        {"Latin-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><SyncList>\xe9" + folder(attributes(29)) +
             "</SyncList>",
         false},
        {"Shift_JIS with a ']' byte inside a character before ']>' in CDATA",
         "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><SyncList><![CDATA[\x83\x5d]><x" + many +
             ">]]>" + folder("") + "</SyncList>",
         false},
        {"UTF-16 whose characters hold '<' and '=' bytes", utf16(29), false},
        {"UTF-16 with 33", utf16(30), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szWhat);
        tagSYNCLIST_READ_REPORT report;
        EXPECT_EQ(ReadFromBytes(m_store, c.baDocument, &report), !c.bRefused)
            << report.strError.toStdString();
        EXPECT_EQ(report.strError,
                  c.bRefused ? u"an element has more than 32 attributes"_qs : QString());
        if (!c.bRefused) {
            // Each accepted document reads exactly one row, the folder A.
            EXPECT_EQ(m_store.GetRowCount(), 1);
        }
    }
}
