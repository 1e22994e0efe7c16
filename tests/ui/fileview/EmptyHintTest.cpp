// The empty view says how to put the first music into the list, and says nothing once there
// are rows.
#include "ui/fileview/FileView.h"

#include "synclist/RowStore.h"

#include "QtPrinters.h"
#include "RecordingHosts.h"
#include "RowNotation.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The pixels of the lower half of the view that differ from the background at the left edge
// of their line (the background changes from top to bottom only).
int MarkedPixels(CFileView& view) {
    const QImage image = view.viewport()->grab().toImage();
    int marked = 0;
    for (int y = image.height() / 2; y < image.height(); ++y) {
        const QRgb background = image.pixel(1, y);
        for (int x = 2; x < image.width(); ++x) {
            marked += image.pixel(x, y) != background ? 1 : 0;
        }
    }
    return marked;
}

} // namespace

TEST(EmptyHintTest, TheEmptyViewSaysHowToAddMusic) {
    CRecordingMessageHost messages;
    CRowStore store;
    CFileView view(store, {});
    view.resize(700, 300);
    view.show();

    EXPECT_EQ(view.EmptyHintText(),
              u"The list is empty.\n\nAdd Folder (Ctrl+Shift+O) adds a folder of music with "
              u"everything in it.\nAdd File(s) (Ins) adds single files or playlists.\nOr drop "
              u"files and folders here from the file manager."_qs);
    // Drawn in the middle of the view: the hint reaches into its lower half.
    EXPECT_GT(MarkedPixels(view), 100);

    SetRows(store, u"f:a.mp3/0"_qs);
    EXPECT_EQ(MarkedPixels(view), 0);
}
