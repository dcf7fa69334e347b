/*
 * Edits a free description in three boxes on top of the shared article editor SchedaArticolo. Its
 * hooks lead here to clearing the boxes, copying the row of rs_ into them, or saving through
 * scriviRecord, for which scriviCampi supplies the field values.
 */
#include "tables/frmModDescrLib.h"

#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/pickers.h"
#include "platform/vb/variant.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
const QString Titolo = QStringLiteral("Salva descrizione libera");
}

frmModDescrLib::frmModDescrLib(QWidget* parent)
    : SchedaArticolo(WindowKind::frmModDescrLib, 6075, 2775, 1013, 2, parent)
{
    using core::label;
    using core::make;
    setWindowTitle(QStringLiteral("Modifica descrizione libera"));
    frArt = make<QGroupBox>(this, QStringLiteral("frArt"), QString(), 60, 0, 5835, 2220);
    label(frArt, QStringLiteral("Label1"), QStringLiteral("Codice:"), 120, 300);
    txtArt_ID = make<QLineEdit>(frArt, QStringLiteral("txtArt_ID"), QString(), 1560, 240, 1900, 300);
    label(frArt, QStringLiteral("Label2"), QStringLiteral("Codice a stampa:"), 3540, 300);
    txtAlias = make<QLineEdit>(frArt, QStringLiteral("txtAlias"), QString(), 4800, 240, 960, 300);
    label(frArt, QStringLiteral("Label3"), QStringLiteral("Descrizione:"), 120, 660);
    txtDescrizione = make<QPlainTextEdit>(frArt, QStringLiteral("txtDescrizione"), QString(), 120, 900, 5640, 1200);
    campo(txtArt_ID, Tasti::Maiuscole);
    campo(txtAlias, Tasti::Maiuscole);
    campo(txtDescrizione);
    ModMaxLength::ImpostaMaxLength(this);
}

bool frmModDescrLib::InsDatiDescrLib()
{
    // Null fields become empty text. The changed state is cleared inside the guard, after the last
    // field, so a read that fails midway does not reach it.
    return core::guarded(routine("InsDatiDescrLib"), [&] {
        txtArt_ID->setText(vb::CStr(vb::Nz(rs_.fields(QStringLiteral("ART_ID")).value())));
        txtDescrizione->setPlainText(vb::CStr(vb::Nz(rs_.fields(QStringLiteral("DESCRIZIONE")).value())));
        txtAlias->setText(vb::CStr(vb::Nz(rs_.fields(QStringLiteral("ALIAS")).value())));
        azzeraModificato();
    });
}

void frmModDescrLib::NuovoDescrLib()
{
    txtArt_ID->clear();
    txtAlias->clear();
    txtDescrizione->clear();
    // Must follow the clearing of the boxes, which would otherwise count as an edit.
    azzeraModificato();
}

void frmModDescrLib::ricaricaElenco()
{
    core::pickers().CaricaDescrLib(nullptr);
}

bool frmModDescrLib::SalvaDescrLib()
{
    return scriviRecord("SalvaDescrLib");
}

void frmModDescrLib::scriviCampi()
{
    // The code in txtArt_ID is not written here, only the description and the printed code.
    rs_.fields(QStringLiteral("DESCRIZIONE")).setValue(txtDescrizione->toPlainText());
    rs_.fields(QStringLiteral("ALIAS")).setValue(txtAlias->text());
}

bool frmModDescrLib::chiedeSalvataggio() const
{
    // In mode "vis" there is no question, whatever the boxes hold; in other modes the base
    // decides.
    return Operazione() != QLatin1String("vis") && FinestraScheda::chiedeSalvataggio();
}

QString frmModDescrLib::domandaSalvataggio() const
{
    return QStringLiteral("Salvare la descrizione libera codice ") + txtArt_ID->text() + QStringLiteral(" descrizione ")
        + txtDescrizione->toPlainText() + QLatin1Char('?');
}

QString frmModDescrLib::titoloSalvataggio() const
{
    return Titolo;
}
