// The two kept filters, the documents' and the payments': preset for the
// list a command opens (their SELECT returned), shown to the user, and put
// back to their defaults.

#include "mainwindow/MDIForm1.h"

#include "core/decoders.h"
#include "core/documentregister.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/globals.h"
#include "core/paymentslist.h"
#include "core/query.h"
#include "core/settingrules.h"
#include "core/windowkinds.h"
#include "core/windowmembers.h"
#include "mainwindow/ModMenu.h"
#include "platform/vb/variant.h"

#include <QCheckBox>
#include <QComboBox>

using core::guarded;
using windowmembers::as;

namespace {

// Puts a kept filter back to its stored defaults plus the filter's own
// starting choices, then either applies it or only keeps it.
template <class Predefiniti>
void riportaAlleImpostazioniIniziali(QWidget* filtro, bool attiva, Predefiniti predefiniti)
{
    auto& dialog = as<FilterDialog>(filtro);
    dialog.CancellaImpostazioni();
    dialog.RipristinaImpostazioni();
    predefiniti(filtro);
    if (attiva)
        dialog.AttivaFiltro();
    else
        dialog.SalvaImpostazioni();
}

// The dates of the schedule's period: "m" this month, "s" this week from
// Monday to Sunday, otherwise that many days from today. A period that
// cannot be read is the month, as the start reads it.
std::pair<QString, std::pair<vb::Date, vb::Date>> periodoScadenzario(const QString& periodo)
{
    const vb::Date oggi = vb::Today();
    const int anno = vb::Year(oggi);
    const int mese = vb::Month(oggi);
    const core::SchedulePeriod letto = core::readSchedulePeriod(periodo).value_or(core::SchedulePeriod{});
    if (letto.kind == core::SchedulePeriod::Kind::Month)
        return {QStringLiteral("Per Mese"),
                {vb::DateSerial(anno, mese, 1), vb::DateSerial(anno, mese, ModDocumenti::CercaUltimoGiornoMese(mese, anno))}};
    if (letto.kind == core::SchedulePeriod::Kind::Week) {
        vb::Date lunedi = oggi;
        for (int passi = 0; passi < 6 && vb::Weekday(lunedi, vb::DayOfWeek::Monday) != 1; ++passi)
            lunedi = vb::DateAdd(QStringLiteral("d"), -1, lunedi);
        return {QStringLiteral("Per Data"), {lunedi, vb::DateAdd(QStringLiteral("d"), 6, lunedi)}};
    }
    return {QStringLiteral("Per Data"), {oggi, vb::DateAdd(QStringLiteral("d"), double(letto.days - 1), oggi)}};
}

// One row of FATTURE or DOC_ENTRATA; an id that matches nothing fails.
ado::Recordset documento(const QString& tabella, long id)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT TIPO, CONTO_ID, FATT_NUM, DATA_FATT FROM ") + tabella
                                             + QStringLiteral(" WHERE FATT_ID=?"),
                                         {vb::Variant(id)});
    rs.fields(0).value();   // no current row: error 3021
    return rs;
}

} // namespace

core::BoundQuery MDIForm1::ImpostaFiltroGrigliaDoc(const QString& tipo, const QString& conto, long anno)
{
    core::BoundQuery query;
    guarded(QStringLiteral("MDIForm1_ImpostaFiltroGrigliaDoc"), [&] {
        QWidget* filtro = frmDocFiltro();
        if (!filtro)
            return;
        auto& dialog = as<FilterDialog>(filtro);
        dialog.CancellaImpostazioni();
        dialog.RipristinaImpostazioni();
        static const QStringList inEntrata{QStringLiteral("Re"), QStringLiteral("Fe"), QStringLiteral("Ne"),
                                           QStringLiteral("Be")};
        FilterDialog::PresetDocumenti preset;
        preset.entrata = inEntrata.contains(tipo);
        preset.uscita = !preset.entrata;
        preset.tipo = tipo.left(1);
        preset.conto = conto;
        preset.dal = vb::DateSerial(int(anno), 1, 1);
        preset.al = vb::DateSerial(int(anno), 12, 31);
        dialog.preimpostaDocumenti(preset);
        dialog.SalvaImpostazioni();
        query = dialog.CreaQueryFiltro();
    });
    return query;
}

void MDIForm1::ApriFiltroDoc()
{
    guarded(QStringLiteral("MDIForm1_ApriFiltroDoc"), [&] {
        if (!frmDocFiltro())
            return;
        ImpostaMenu(frmDocFiltro());
        showChild(frmDocFiltro());
    });
}

// The list's tick follows on the window chosen, caught before the filter
// applied moves anything: whatever comes in front meanwhile is not the list.
void MDIForm1::EliminaFiltroDoc(bool attiva, QWidget* chosen)
{
    const QPointer<QWidget> registro(chosen);
    guarded(QStringLiteral("MDIForm1_EliminaFiltroDoc"), [&] {
        QWidget* filtro = frmDocFiltro();
        if (!filtro)
            return;
        riportaAlleImpostazioniIniziali(filtro, attiva, [](QWidget* f) {
            // Both directions, although the cleared settings keep the
            // outgoing documents only; no type, account nor date.
            as<FilterDialog>(f).preimpostaDocumenti({});
        });
        if (childOpen() && registro && registro->isVisible() && windowkinds::is(registro, WindowKind::frmGrigliaDoc)) {
            as<DocumentRegister>(registro).setFiltroAttivo(false);
            ModMenu::SetButtonFiltroDoc(registro);
        }
    });
}

QString MDIForm1::ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId)
{
    QString sql;
    guarded(QStringLiteral("MDIForm1_ImpostaFiltroPag"), [&] {
        QWidget* filtro = frmPagFiltro();
        if (!filtro)
            return;
        auto& dialog = as<FilterDialog>(filtro);
        dialog.CancellaImpostazioni();
        dialog.RipristinaImpostazioni();
        FilterDialog::PresetPagamenti preset;
        if (movimento == QLatin1String("E"))
            preset.movimento = 0;
        else if (movimento == QLatin1String("U"))
            preset.movimento = 1;
        const int anno = vb::Year(vb::Today());
        FilterDialog::RigaDataPreset dataDoc{false, QStringLiteral("Per Anno"), vb::DateSerial(anno, 1, 1),
                                             vb::DateSerial(anno, 12, 31)};
        preset.anaId = std::max(anaId, 0L);
        if (docId > 0) {
            ado::Recordset rs = documento(movimento == QLatin1String("U") ? QStringLiteral("DOC_ENTRATA")
                                                                          : QStringLiteral("FATTURE"),
                                          docId);
            const QString lettera = ModDocumenti::DecodeTipoDoc(rs.fields(0).value().toString()).left(1);
            preset.tipoDoc = lettera == QLatin1String("F") ? 0 : lettera == QLatin1String("R") ? 1 : 2;
            preset.conto = rs.fields(1).value().toString();
            preset.numero = rs.fields(2).value().toString();
            const vb::Date data = rs.fields(3).value().toDate();
            dataDoc = {false, QStringLiteral("Per Data"), data, data};
        }
        if (scadenzario) {
            dataDoc.tutte = true;
            const auto [modo, periodo] = periodoScadenzario(ModGlobali::PERIODO_SCADENZARIO);
            preset.dataScad = FilterDialog::RigaDataPreset{false, modo, periodo.first, periodo.second};
            preset.statoPag = 5;
        }
        preset.dataDoc = dataDoc;
        dialog.preimpostaPagamenti(preset);
        dialog.SalvaImpostazioni();
        sql = dialog.CreaStringaFiltro();
    });
    return sql;
}

void MDIForm1::ApriFiltroPag()
{
    guarded(QStringLiteral("MDIForm1_ApriFiltroPag"), [&] {
        if (!frmPagFiltro())
            return;
        ImpostaMenu(frmPagFiltro());
        showChild(frmPagFiltro());
    });
}

void MDIForm1::EliminaFiltroPag(bool attiva, QWidget* chosen)
{
    const QPointer<QWidget> pagamenti(chosen);
    guarded(QStringLiteral("MDIForm1_EliminaFiltroPag"), [&] {
        QWidget* filtro = frmPagFiltro();
        if (!filtro)
            return;
        riportaAlleImpostazioniIniziali(filtro, attiva, [](QWidget* f) {
            FilterDialog::PresetPagamenti preset;
            preset.movimento = 0;
            as<FilterDialog>(f).preimpostaPagamenti(preset);
        });
        if (childOpen() && pagamenti && pagamenti->isVisible() && windowkinds::is(pagamenti, WindowKind::frmPagamenti)) {
            as<PaymentsList>(pagamenti).setFiltroAttivo(false);
            ModMenu::SetButtonFiltroPag(pagamenti);
        }
    });
}
