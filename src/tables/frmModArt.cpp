#include "tables/frmModArt.h"

#include "core/defaultrate.h"

#include "core/amounts.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/italiannumbers.h"
#include "core/numberboxes.h"
#include "core/pickers.h"
#include "core/vatrates.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using core::guarded;

namespace {

const QString Titolo = QStringLiteral("Salva articolo");
const QString FormatoPrezzo = QStringLiteral("#,##0.00");

QString testo(const vb::Variant& value)
{
    return vb::CStr(vb::Nz(value));
}

const QString PrezzoErrato = QStringLiteral("Inserire un prezzo corretto.");
const QString AliquotaErrata = QStringLiteral("Inserire un'aliquota iva corretta.");

// The price: money, never blank, said in the editor's own words (a fraction
// of a cent keeps the money's).
core::NumberRule regolaPrezzo()
{
    return core::NumberRule::money(QStringLiteral("Prezzo"), false)
        .sayingWhenBlank(QStringLiteral("Inserire un prezzo."))
        .sayingForAnyNumber(PrezzoErrato);
}

const QString Percento = QStringLiteral("%");

// The VAT rate: a percent from 0 to 100, never blank, shown with its "%".
core::NumberRule regolaAliquota()
{
    return core::NumberRule::percent(QStringLiteral("Iva"), false)
        .showing(Percento)
        .sayingWhenBlank(QStringLiteral("Inserire un'aliquota iva."))
        .sayingForAnyNumber(AliquotaErrata);
}

// A rate as the editor shows it: "0%" outside 0 (excluded) to 100.
QString aliquotaMostrata(double rate)
{
    return core::rateText(*core::carriedRate(vb::Variant(rate)));
}

// The default rate of a new article: the rate the default VAT setting
// names, whatever its description says since a rename; for a setting naming
// no rate, the figure its text (the description of a rate, "20%" or "4,5%
// ridotta") starts with, read as the rate box reads it; "0%" when it starts
// with none or one out of range.
QString aliquotaPredefinita(const QString& setting)
{
    if (const std::optional<double> named = core::percentualeAliquotaPredefinita())
        return aliquotaMostrata(*named);
    qsizetype length = 0;
    while (length < setting.size()
           && (setting.at(length).isDigit() || setting.at(length) == QLatin1Char(',')
               || setting.at(length) == QLatin1Char('.')))
        ++length;
    const std::optional<double> rate = core::readNumber(regolaAliquota(), setting.left(length)).value;
    return aliquotaMostrata(rate.value_or(0));
}

} // namespace

frmModArt::frmModArt(QWidget* parent) : SchedaArticolo(WindowKind::frmModArt, 8580, 3030, 1004, 0, parent)
{
    setWindowTitle(QStringLiteral("Modifica articolo"));
    buildControls();
    ModMaxLength::ImpostaMaxLength(this);
}

void frmModArt::buildControls()
{
    using core::label;
    using core::make;
    frArt = make<QGroupBox>(this, QStringLiteral("frArt"), QString(), 60, 0, 8340, 735);
    label(frArt, QStringLiteral("Label1"), QStringLiteral("Categoria:"), 120, 300);
    cmbCategoria = make<QComboBox>(frArt, QStringLiteral("cmbCategoria"), QString(), 1020, 240, 1500, 315);
    cmbCategoria->addItems({QStringLiteral("Merce"), QStringLiteral("Servizio")});
    cmbCategoria->setCurrentIndex(-1);
    label(frArt, QStringLiteral("Label2"), QStringLiteral("Codice:"), 2700, 300);
    txtArt_ID = make<QLineEdit>(frArt, QStringLiteral("txtArt_ID"), QString(), 3360, 240, 1900, 300);
    label(frArt, QStringLiteral("Label3"), QStringLiteral("Codice a stampa:"), 5400, 300);
    txtAlias = make<QLineEdit>(frArt, QStringLiteral("txtAlias"), QString(), 6720, 240, 1500, 300);

    label(this, QStringLiteral("Label4"), QStringLiteral("Descrizione:"), 60, 840);
    txtDescrizione = make<QPlainTextEdit>(this, QStringLiteral("txtDescrizione"), QString(), 60, 1080, 5640, 1380);

    frPrezzo = make<QGroupBox>(this, QStringLiteral("frPrezzo"), QString(), 5820, 780, 2580, 1680);
    label(frPrezzo, QStringLiteral("Label5"), QStringLiteral("Iva:"), 120, 420);
    cmbIva = core::numberBox(frPrezzo, QStringLiteral("cmbIva"), regolaAliquota(), 900, 360, 1560);
    label(frPrezzo, QStringLiteral("Label6"), QStringLiteral("Prezzo:"), 120, 1020);
    txtPrezzo = core::numberBox(frPrezzo, QStringLiteral("txtPrezzo"), regolaPrezzo(), 900, 960, 1560);

    campo(cmbCategoria);
    campo(txtArt_ID, Tasti::Maiuscole);
    campo(txtAlias, Tasti::Maiuscole);
    campo(txtDescrizione);
    campo(cmbIva);
    campo(txtPrezzo);
}

bool frmModArt::InsDatiArt()
{
    return guarded(routine("InsDatiArt"), [&] {
        txtArt_ID->setText(testo(rs_.fields(QStringLiteral("ART_ID")).value()));
        cmbCategoria->setCurrentIndex(testo(rs_.fields(QStringLiteral("CATEGORIA")).value()) == QLatin1String("M") ? 0 : 1);
        txtDescrizione->setPlainText(testo(rs_.fields(QStringLiteral("DESCRIZIONE")).value()));
        txtPrezzo->setText(vb::Format(vb::Nz(rs_.fields(QStringLiteral("PREZZO")).value(), 0), FormatoPrezzo));
        cmbIva->setText(aliquotaMostrata(vb::CDbl(vb::Nz(rs_.fields(QStringLiteral("IVA")).value(), 0))));
        txtAlias->setText(testo(rs_.fields(QStringLiteral("ALIAS")).value()));
        azzeraModificato();
    });
}

void frmModArt::NuovoArt()
{
    guarded(routine("NuovoArt"), [&] {
        txtArt_ID->clear();
        cmbCategoria->setCurrentIndex(0);
        txtAlias->clear();
        txtDescrizione->clear();
        cmbIva->setText(aliquotaPredefinita(ModGlobali::IVA));
        txtPrezzo->setText(vb::Format(vb::Variant(0), FormatoPrezzo));
        azzeraModificato();
    });
}

void frmModArt::campoLasciato(QWidget* field)
{
    SchedaArticolo::campoLasciato(field);
    // A rate shows its "%" once left, whatever was typed before it.
    if (field == cmbIva) {
        if (const QString rate = cmbIva->text(); !rate.isEmpty() && !rate.endsWith(Percento))
            cmbIva->setText(rate + Percento);
        return;
    }
    // A price read is written again in the one format; a text its rule
    // refuses stays as typed for the save to refuse.
    if (field != txtPrezzo)
        return;
    if (const std::optional<vb::Currency> prezzo = txtPrezzo->exactValue())
        txtPrezzo->setText(core::typedAmountText(*prezzo));
}

bool frmModArt::controlliPropri()
{
    for (const core::NumberBox* box : {txtPrezzo, cmbIva})
        if (const core::NumberReading letto = box->reading(); letto.refused()) {
            rifiutaCampo(box, letto.refusal, Titolo);
            return false;
        }
    if (txtAlias->text() == QLatin1String("100")) {
        rifiuta(QStringLiteral("Impossibile assegnare codice 100 ad un articolo in quanto definisce "
                               "l'articolo generico."),
                QStringLiteral("Alert"));
        return false;
    }
    return true;
}

void frmModArt::ricaricaElenco()
{
    core::pickers().CaricaArt(nullptr, QString());
}

bool frmModArt::SalvaArt()
{
    return scriviRecord("SalvaArt");
}

void frmModArt::scriviCampi()
{
    // Price and rate reach the row as their boxes read them, the Italian
    // way: "1.234,50" is 1234.5 and "4,5" is 4.5; the price in whole cents.
    const double prezzo = txtPrezzo->exactValue().value_or(vb::Currency()).toDouble();
    const double iva = cmbIva->value().value_or(0);
    rs_.fields(QStringLiteral("CATEGORIA")).setValue(cmbCategoria->currentText() == QLatin1String("Merce") ? "M" : "S");
    rs_.fields(QStringLiteral("DESCRIZIONE")).setValue(txtDescrizione->toPlainText());
    rs_.fields(QStringLiteral("PREZZO")).setValue(prezzo);
    rs_.fields(QStringLiteral("IVA")).setValue(iva);
    rs_.fields(QStringLiteral("ALIAS")).setValue(txtAlias->text());
}

QString frmModArt::domandaSalvataggio() const
{
    return QStringLiteral("Salvare l'articolo codice ") + txtArt_ID->text() + QStringLiteral(" descrizione ")
        + txtDescrizione->toPlainText() + QLatin1Char('?');
}

QString frmModArt::titoloSalvataggio() const
{
    return Titolo;
}
