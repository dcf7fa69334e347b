/*
 * Checks a list of pictures that are found by key or by a place counted from 1, and the references
 * through which controls ask for them. The list has one picture size, fixed by the first picture
 * or set while it is empty, and pictures of another size are fitted to it. Errors are caught and
 * compared by number, and a refused call must leave the list as it was.
 */
#include "platform/widgets/imagelist.h"

#include "support/errorexpect.h"
#include "testpictures.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

TEST(ImageList, PicturesAreFoundByKeyAndByTheirPlace)
{
    ImageList icons;
    icons.add("#1", square(Qt::red, 32));
    icons.add("#41", square(Qt::red, 32));
    icons.add(2, "#4", square(Qt::red, 32));   // inserted between the two
    // "#41" was second, moves to 3 when "#4" goes in before it, and back to 2 once "#1" is
    // removed. Two pictures are then left, so place 3 is out of bounds.
    EXPECT_EQ(icons.item("#41").index(), 3);
    EXPECT_EQ(icons.item(2).key(), "#4");
    icons.remove("#1");
    EXPECT_EQ(icons.item("#41").index(), 2);
    EXPECT_EQ(errorNumberOf([&] { icons.item("#99"); }), ErrNo::ElementNotFound);
    EXPECT_EQ(errorNumberOf([&] { icons.item(3); }), ErrNo::IndexOutOfBounds);
}

TEST(ImageList, ASecondLoadWithoutClearingRefusesTheKeysItAlreadyHolds)
{
    ImageList icons;
    icons.add("#41", square(Qt::red, 32));
    QSignalSpy changes(&icons, &ImageList::changed);
    EXPECT_EQ(errorNumberOf([&] { icons.add("#41", square(Qt::blue, 32)); }), ErrNo::KeyNotUnique);
    EXPECT_EQ(icons.count(), 1);
    // A refused picture raises no signal, and the red one already there is not replaced by the
    // blue.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(icons.item("#41").picture().toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(ImageList, TheFirstPictureFixesTheSizeAndLaterOnesAreFittedToIt)
{
    ImageList icons;
    icons.add("#13", square(Qt::red, 16));
    icons.add("#91", square(Qt::red, 24));
    EXPECT_EQ(icons.imageWidth(), 16);
    EXPECT_EQ(icons.item("#91").picture().size(), QSize(16, 16));
    // The size cannot change while pictures are held; clearing the list frees it again.
    EXPECT_EQ(errorNumberOf([&] { icons.setImageSize(32, 32); }), vb::ErrNo::InvalidProcedureCall);
    icons.clear();
    icons.setImageSize(32, 32);
    icons.add("#13", square(Qt::red, 16));
    EXPECT_EQ(icons.item(1).picture().size(), QSize(32, 32));
}

// A picture added for its first use is read once, when it is first asked
// for (directly or by a control resolving it), and fitted to the list's size
// then; the pictures never asked for are never read.
TEST(ImageList, APictureAddedForItsFirstUseIsReadOnceWhenAskedFor)
{
    ImageList icons;
    int reads = 0;
    const auto reader = [&](Qt::GlobalColor color, int size) {
        // Colour and size are copied because they are gone once the outer function returns; the
        // counter is shared by reference.
        return [&reads, color, size] {
            ++reads;
            return square(color, size);
        };
    };
    icons.addOnFirstUse("#41", QSize(32, 32), reader(Qt::red, 32));
    // Declared as 32 but read as 16, to show that the fitting happens on reading.
    icons.addOnFirstUse("#50", QSize(32, 32), reader(Qt::blue, 16));
    icons.addOnFirstUse("#61", QSize(32, 32), reader(Qt::green, 32));
    EXPECT_EQ(icons.imageSize(), QSize(32, 32));
    EXPECT_EQ(icons.item(2).key(), "#50");
    EXPECT_EQ(reads, 0);

    EXPECT_EQ(ImageRef("#41").resolve(&icons).pixmap(32, 32).toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(icons.item("#50").picture().size(), QSize(32, 32));
    EXPECT_EQ(icons.item("#50").picture().toImage().pixelColor(0, 0), QColor(Qt::blue));
    // One read for "#41" and one for "#50", though that was asked for twice; "#61" stays unread.
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(errorNumberOf([&] { icons.addOnFirstUse("#41", QSize(32, 32), reader(Qt::red, 32)); }),
              ErrNo::KeyNotUnique);
    EXPECT_EQ(reads, 2);
}

TEST(ImageList, ReferencesResolveByIndexOrKeyAndZeroMeansNoPicture)
{
    ImageList icons;
    icons.add("#26", square(Qt::red, 16));
    EXPECT_FALSE(ImageRef("#26").resolve(&icons).isNull());
    EXPECT_FALSE(ImageRef(1).resolve(&icons).isNull());
    EXPECT_TRUE(ImageRef(0).resolve(&icons).isNull());
    // No picture wanted means no list needed, while a key without a list is an error.
    // resolveOrNone answers a missing key with an empty icon instead.
    EXPECT_TRUE(ImageRef().resolve(nullptr).isNull());
    EXPECT_EQ(errorNumberOf([] { ImageRef("#26").resolve(nullptr); }), ErrNo::ImageListNotInitialized);
    EXPECT_TRUE(ImageRef("#27").resolveOrNone(&icons).isNull());
}

} // namespace
