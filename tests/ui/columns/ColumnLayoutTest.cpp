// The saved column layout: the bytes of ColumnsOrder for the default and a changed layout, the
// layout coming back in a new view, and damaged values falling back to the default layout.
#include "ui/columns/ColumnLayout.h"

#include "app/SettingsKeys.h"
#include "app/SettingsSection.h"
#include "synclist/RowStore.h"
#include "ui/columns/Columns.h"
#include "ui/fileview/FileView.h"

#include "QtPrinters.h"
#include "ViewLayout.h"

#include <QHeaderView>
#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// The settings key under which the view stores its column order and widths as bytes.
const QString kKey = QString::fromLatin1(App::Settings::kColumnsOrder);

QVariant StoredValue() {
    return App::CSettingsSection().value(kKey);
}

// An invalid QVariant removes the key, which stands for a first start with nothing saved.
void Store(const QVariant& value) {
    App::CSettingsSection settings;
    if (value.isValid()) {
        settings.setValue(kKey, value);
    } else {
        settings.remove(kKey);
    }
}

// Builds the stored bytes: eight per column, the table index and then the width, each as a
// little-endian 32-bit integer. For example, {0, 240} becomes 00000000 f0000000.
QByteArray Bytes(const Layout& layout) {
    QByteArray bytes;
    for (const auto& [id, width] : layout) {
        char record[8];
        qToLittleEndian<qint32>(id, record);
        qToLittleEndian<qint32>(width, record + 4);
        bytes.append(record, 8);
    }
    return bytes;
}

class ColumnLayoutTest : public ::testing::Test {
protected:
    // Cleared before and after each test, so no stored layout reaches another test's view.
    void SetUp() override { Store(QVariant()); }
    void TearDown() override { Store(QVariant()); }

    CRowStore m_store;
};

} // namespace

TEST_F(ColumnLayoutTest, FirstStartShowsAndStoresTheDefaultLayout) {
    {
        // The stored bytes are checked only after the block, once the view is gone; the layout is
        // stored by then.
        CFileView view(m_store, {});
        EXPECT_EQ(ViewLayout(view), kDefaultLayout);
    }
    // Each pair is index then width, little-endian: 10000000 is column 16 and 40010000 is a width
    // of 320.
    const QByteArray expected = QByteArray::fromHex("00000000 f0000000"
                                                    "01000000 50000000"
                                                    "06000000 50000000"
                                                    "07000000 5a000000"
                                                    "08000000 5a000000"
                                                    "09000000 5a000000"
                                                    "10000000 40010000");
    EXPECT_EQ(StoredValue().toByteArray(), expected);
}

TEST_F(ColumnLayoutTest, HeaderDragsAndWidthsSurviveARestart) {
    const Layout changed = {{0, 240}, {1, 80}, {6, 80}, {8, 90}, {7, 150}, {9, 90}, {16, 320}};
    {
        CFileView view(m_store, {});
        QHeaderView* header = view.header();
        // Artist dragged before Title, Title widened.
        header->moveSection(header->visualIndex(kColumnArtist), header->visualIndex(kColumnTitle));
        header->resizeSection(kColumnTitle, 150);
        ASSERT_EQ(ViewLayout(view), changed);
    }
    EXPECT_EQ(StoredValue().toByteArray(), Bytes(changed));
    CFileView restarted(m_store, {});
    EXPECT_EQ(ViewLayout(restarted), changed);
}

TEST_F(ColumnLayoutTest, ResetToDefaultIsStoredAtTheNextSave) {
    // The view opens with the stored layout. ApplyDefaultLayout changes only the header; the
    // stored bytes change only when SaveLayout runs.
    Store(Bytes({{10, 95}, {0, 200}}));
    CFileView view(m_store, {});
    EXPECT_EQ(ViewLayout(view), (Layout{{10, 95}, {0, 200}}));
    view.Columns().ApplyDefaultLayout();
    EXPECT_EQ(StoredValue().toByteArray(), Bytes({{10, 95}, {0, 200}}));
    ASSERT_TRUE(view.Columns().SaveLayout());
    EXPECT_EQ(StoredValue().toByteArray(), Bytes(kDefaultLayout));
}

TEST_F(ColumnLayoutTest, StoredValuesAndWhatTheViewShows) {
    struct tagCASE {
        const char* szName;
        QVariant value;
        Layout expected;
    };
    const QByteArray twoRecords = Bytes({{16, 200}, {0, 150}});
    // Nineteen records of {1, 80}: more records than the table has columns.
    const QByteArray nineteen = Bytes(Layout(19, {1, 80}));
    const Layout allColumns = {{16, 300}, {15, 80}, {14, 80}, {13, 80}, {12, 80}, {11, 80},
                               {10, 90},  {9, 90},  {8, 90},  {7, 90},  {6, 80},  {5, 80},
                               {4, 120},  {3, 120}, {2, 120}, {1, 80},  {0, 120}};
    // Trailing bytes short of a record are ignored. Too many records, or any index outside the
    // table, rejects the whole value for the default layout. Small widths are raised to each
    // column's minimum, huge ones are capped at kMaxLayoutWidth, and a repeated column keeps only
    // its first record.
    const tagCASE cases[] = {
        {"two records and 4 extra bytes",
         twoRecords + QByteArray(4, '\x7f'),
         {{16, 200}, {0, 150}}},
        {"shorter than one record", QByteArray(7, '\0'), kDefaultLayout},
        {"empty", QByteArray(), kDefaultLayout},
        {"more records than columns", nineteen, kDefaultLayout},
        {"index past the table", Bytes({{0, 120}, {18, 80}}), kDefaultLayout},
        {"negative index", Bytes({{0, 120}, {-1, 80}}), kDefaultLayout},
        {"not bytes", QVariant(QStringLiteral("0,120")), kDefaultLayout},
        {"widths below the minimum", Bytes({{0, 10}, {7, -5}}), {{0, 80}, {7, 60}}},
        {"absurd width", Bytes({{0, 0x7fffffff}}), {{0, Ui::kMaxLayoutWidth}}},
        {"column named twice", Bytes({{8, 100}, {0, 120}, {8, 70}}), {{8, 100}, {0, 120}}},
        // Stored before the Format column came: it stays hidden.
        {"all 17 columns, last first", Bytes(allColumns), allColumns},
        {"the Format column", Bytes({{0, 200}, {17, 70}}), {{0, 200}, {17, 70}}},
    };
    for (const tagCASE& test : cases) {
        SCOPED_TRACE(test.szName);
        Store(test.value);
        CFileView view(m_store, {});
        // A fresh view for each case reads the stored value when it is built.
        EXPECT_EQ(ViewLayout(view), test.expected);
    }
}
