// The generation dialog shows its source document as stored, whatever its
// date: a date outside the picker's range widens the range, so that the
// generation starts from the source's own date.

#include "registerdata.h"

#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "register/frmGenera.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class GenerationSourceTest : public RegisterData {};

TEST_F(GenerationSourceTest, TheSourceIsShownWithItsOwnDate)
{
    execute(QStringLiteral("INSERT INTO CONTI_FATTURAZIONE (CONTO_ID, ANNO) VALUES ('001', 2011)"));
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"1600-12-31", "31/12/1600"},   // the day before the earliest a picker shows
        {"2099-01-15", "15/01/2099"},
    };
    for (const Case& c : cases) {
        const long id = uscita(QStringLiteral("P"), QStringLiteral("P"), 7, QStringLiteral("001"), QLatin1String(c.stored));
        frmGenera dialog;
        dialog.setIDdoc(id);
        EXPECT_TRUE(messages().isEmpty()) << c.stored << ": " << messages().join(QLatin1Char('\n')).toStdString();
        if (!messages().isEmpty())
            break;
        EXPECT_EQ(vb::CStr(dialog.dtpData->value()), QLatin1String(c.shown)) << c.stored;
        EXPECT_EQ(dialog.txtNumero->text(), QStringLiteral("7")) << c.stored;
        EXPECT_EQ(dialog.cmbTipo->currentText(), QStringLiteral("Preventivo")) << c.stored;
    }
}

} // namespace
