// Dates typed into the document window's pickers with the keyboard, as a
// user types them, reach the window's state and the stored row.

#include "documentwindow.h"

#include "documents/transportframe.h"
#include "support/pickerkeys.h"

namespace {

// Feeds key strokes to the date pickers of a transport document and follows each date from the
// text shown, through the picker's value, to the row that Salva writes. The fixture adds nothing
// to its base.
class DocumentDatesTest : public DocumentWindowTest {};

} // namespace

TEST_F(DocumentDatesTest, TypedDocumentAndTransportDatesAreSaved)
{
    makeYear(2011);
    FrmDocumento& w = open(QStringLiteral("B"));
    ASSERT_TRUE(w.DTPdata_fatt->value().isNull()) << "no document on the account yet: no date";
    typeIntoPicker(w.DTPdata_fatt, "05032011");
    ASSERT_EQ(w.DTPdata_fatt->value().type(), vb::VarType::Date);
    EXPECT_EQ(vb::DateValue(w.DTPdata_fatt->value().dateValue()), vb::DateSerial(2011, 3, 5));
    EXPECT_EQ(w.DTPdata_fatt->edit()->text(), QStringLiteral("05/03/2011"));
    EXPECT_TRUE(w.Modificato());

    // Up on the month steps the month each time.
    widgets::DatePicker* collection = w.transport().dtpD_Data_Ritiro;
    // The digits give 07/03/2011; Home and Right reach the month, two Ups take it from 03 to 05,
    // two Rights pass the year to the hours, and 18 leaves minutes and seconds at zero.
    typeIntoPicker(collection, "07032011<Home><Right><Up><Up><Right><Right>18");
    EXPECT_EQ(collection->customFormat(), QStringLiteral("dd/MM/yyyy   HH:mm:ss")) << "the ticked picker shows its time";
    EXPECT_EQ(collection->edit()->text(), QStringLiteral("07/05/2011   18:00:00"));

    widgets::DatePicker* start = w.transport().dtpD_Data_Trasporto;
    ASSERT_TRUE(start->value().isNull());
    // A separator ends its part, so no leading zeros are needed, and the seconds not typed become
    // 00.
    typeIntoPicker(start, "6/3/2011 9:15");
    EXPECT_EQ(start->edit()->text(), QStringLiteral("06/03/2011   09:15:00"));

    typeIntoPicker(collection, "<Space>");
    EXPECT_TRUE(collection->value().isNull()) << "Space clears the box";
    EXPECT_EQ(collection->customFormat(), QStringLiteral(" "));

    w.Salva();
    ASSERT_TRUE(ui.shown().isEmpty()) << ui.shown().front().text.toStdString();
    // The last column is 1 when the cleared collection date was stored as null and not as the date
    // last shown.
    EXPECT_EQ(programRows(QStringLiteral("SELECT DATA_FATT, D_DATA_TRASPORTO, D_DATA_RITIRO IS NULL FROM FATTURE")),
              QStringList{QStringLiteral("05/03/2011|06/03/2011 09:15:00|1")});
}
