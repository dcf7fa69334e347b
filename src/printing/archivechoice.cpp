/*
 * Builds the radio buttons of the report group and turns each choice into the page that serves it.
 * Whether a button is pressed or select is called, control ends in optTipoStampaArc_Click, which
 * records the option in the dialog, sets the family and asks that family's page to show the
 * report. The buttons themselves hold the choice, and selected reads it back from them.
 */
#include "printing/archivechoice.h"

#include "core/controls.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "printing/frmStampe.h"
#include "printing/printpage.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

ArchiveChoice::ArchiveChoice(frmStampe& dialog) : QObject(&dialog), dialog_(dialog)
{
    frTipoStampaArc = core::make<QGroupBox>(&dialog, QStringLiteral("frTipoStampaArc"), QStringLiteral("Tipo di stampa"),
                                            165, 600, 6420, 2520);
    lblArchivi = core::heading(frTipoStampaArc, QStringLiteral("lblGruppoArchivi"), QStringLiteral("Archivi"), 240, 330);
    lblTabelle = core::heading(frTipoStampaArc, QStringLiteral("lblGruppoTabelle"), QStringLiteral("Tabelle"), 240, 1260);
    static const char* const captions[Count] = {"Articoli",     "Articoli con fatturato", "Descrizioni libere",
                                                "Scheda anagrafica", "Elenco anagrafiche", "Rubrica",
                                                "Aliquote iva", "Conti",                  "Comuni",
                                                "Mezzi di pag.", "Modalità di pag.",      "Prodotti",
                                                "Consegne"};
    for (int i = 0; i < Count; ++i) {
        // Rows of three: two under "Archivi", three under "Tabelle".
        const int row = i < 6 ? i / 3 : 2 + (i - 6) / 3;
        // The second group starts at row 2, so option 6 lands at 930 + 600 = 1530, below its
        // heading at 1260, and option 12 stands alone at 2130.
        const int top = (i < 6 ? 600 : 930) + row * 300;
        const int left = 240 + (i % 3) * 2050;
        optTipoStampaArc[std::size_t(i)] = core::option(frTipoStampaArc, QStringLiteral("optTipoStampaArc"),
                                                        QString::fromUtf8(captions[i]), left, top, 2000);
        // toggled also fires when code checks a button. The button going off signals too, and is
        // ignored.
        connect(optTipoStampaArc[std::size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optTipoStampaArc_Click(i);
        });
    }
}

QString ArchiveChoice::familyOf(int option)
{
    if (option >= 0 && option <= 2)
        return QStringLiteral("arc");
    if (option >= 3 && option <= 5)
        return QStringLiteral("anag");
    // Any other number lands here, -1 included.
    return QStringLiteral("tab");
}

int ArchiveChoice::selected() const
{
    for (int i = 0; i < Count; ++i)
        if (optTipoStampaArc[std::size_t(i)]->isChecked())
            return i;
    return -1;
}

void ArchiveChoice::select(int option)
{
    if (option < 0 || option >= Count)
        return;
    QRadioButton* button = optTipoStampaArc[std::size_t(option)];
    // Checking a button that is already checked emits no toggled, so the handler is called
    // directly to show the page again.
    if (button->isChecked())
        optTipoStampaArc_Click(option);
    else
        button->setChecked(true);
}

void ArchiveChoice::optTipoStampaArc_Click(int option)
{
    core::guarded(QStringLiteral("frmStampe_optTipoStampaArc_Click"), [&] {
        dialog_.tipoStampaValue = option;
        const QString family = familyOf(option);
        dialog_.setFamily(family);
        // Without a page for the family nothing is shown, but the option and the family stay set.
        if (PrintPage* page = dialog_.page(family))
            page->showReport(option);
        ModGenerale::CtrlEnabledText(&dialog_);
        dialog_.ResetColor();
    });
}

QList<QWidget*> ArchiveChoice::tabStops(int last) const
{
    QList<QWidget*> stops;
    for (int i = 0; i <= last && i < Count; ++i)
        stops << optTipoStampaArc[std::size_t(i)];
    return stops;
}
