// The payments list opened on a query, and the commands on its selected
// instalment: edit or add, pay date, split and merge. Each command checks the
// row, shows its dialog modally and hands the result to the payments list,
// which writes it.

#include "mainwindow/MDIForm1.h"

#include "core/documentdialog.h"
#include "core/errorreport.h"
#include "core/filterdialog.h"
#include "core/globals.h"
#include "core/instalmentdialogs.h"
#include "core/levelgate.h"
#include "core/listwindow.h"
#include "core/messageboxes.h"
#include "core/paymentslist.h"
#include "core/query.h"
#include "core/windowidentity.h"
#include "core/windowmembers.h"
#include "core/workingmode.h"
#include "mainwindow/ModMenu.h"
#include "mainwindow/windowregistry.h"
#include "platform/ado/command.h"
#include "platform/ui/ui.h"
#include "platform/vb/variant.h"
#include "platform/widgets/flexgrid.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <memory>

using core::guarded;
using windowmembers::as;
using windowmembers::control;

namespace {

// Columns of the payments list's grid.
constexpr int ColPagId = 0;
constexpr int ColDocId = 1;
constexpr int ColMovimento = 3;
constexpr int ColDataDoc = 7;
constexpr int ColTotaleDoc = 8;
constexpr int ColDataScad = 9;
constexpr int ColImportoScad = 10;
constexpr int ColTipoScad = 11;

widgets::FlexGrid* grigliaPagamenti(QWidget* payments)
{
    return control<widgets::FlexGrid>(payments, QStringLiteral("fxgPagamenti"));
}

QString cella(const widgets::FlexGrid* grid, int col)
{
    return grid->textMatrix(grid->rowSel(), col);
}

// The flags of one instalment that the commands check.
struct StatoRata {
    long ncId = 0;
    bool bloccato = false;
    bool pagato = false;
};

StatoRata statoRata(long pagId)
{
    ado::Recordset rs = core::queryBound(QStringLiteral("SELECT NC_ID, BLOCCATO, PAGATO FROM PAGAMENTI WHERE PAG_ID=?"),
                                         {vb::Variant(pagId)});
    StatoRata stato;
    if (rs.eof())
        return stato;
    const vb::Variant nc = rs.fields(0).value();
    stato.ncId = nc.isNull() ? 0 : nc.toLong();
    stato.bloccato = rs.fields(1).value().toBool();
    stato.pagato = rs.fields(2).value().toBool();
    return stato;
}

bool confermato(QWidget* dialog)
{
    return control<QLineEdit>(dialog, QStringLiteral("Text1"))->text() == QLatin1String("ok");
}

std::unique_ptr<QWidget> dialogo(const char* name, QWidget* parent)
{
    return std::unique_ptr<QWidget>(WindowRegistry::create(QLatin1String(name), parent));
}

// Makes the row showing instalment pagId current and selected across; false
// when the list does not show it.
bool selezionaRata(widgets::FlexGrid* grid, long pagId)
{
    const QString id = QString::number(pagId);
    for (int row = 1; row < grid->rows(); ++row) {
        if (grid->textMatrix(row, ColPagId) != id)
            continue;
        grid->setRow(row);
        grid->setCol(0);
        grid->setRowSel(row);
        grid->setColSel(grid->cols() - 1);
        return true;
    }
    return false;
}

// Makes the first row of document fattId current and selected across.
void selezionaDocumento(widgets::FlexGrid* grid, const QString& fattId)
{
    for (int row = 1; row < grid->rows(); ++row) {
        if (grid->textMatrix(row, ColDocId) != fattId)
            continue;
        grid->setRow(row);
        grid->setCol(0);
        grid->setRowSel(row);
        grid->setColSel(grid->cols() - 1);
        return;
    }
}

QString primoMezzoDiPagamento()
{
    ado::Command read(ModGlobali::Connessione, QStringLiteral("SELECT DESCRIZIONE FROM MEZZI_PAGAMENTO"));
    ado::Recordset rs = read.openRecordset();
    return rs.eof() ? QString() : rs.fields(0).value().toString();
}

// A temporary instalment for the whole total of the selected document row;
// its PAG_ID.
long rataTemporanea(const widgets::FlexGrid* grid)
{
    const long fattId = vb::Variant(cella(grid, ColDocId)).toLong();
    const QString movimento = cella(grid, ColMovimento);
    core::executeBound(QStringLiteral("INSERT INTO PAGAMENTI (FATT_ID, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, MEZ_PAG, "
                                      "MOV_CASSA) VALUES(?, ?, ?, ?, ?, ?)"),
                       {vb::Variant(fattId), vb::Variant(vb::Variant(cella(grid, ColDataDoc)).toDate()),
                        vb::Variant(vb::Variant(cella(grid, ColTotaleDoc)).toDouble()),
                        vb::Variant(QStringLiteral("Rata")), vb::Variant(primoMezzoDiPagamento()),
                        vb::Variant(movimento)});
    ado::Command last(ModGlobali::Connessione,
                      QStringLiteral("SELECT MAX(PAG_ID) FROM PAGAMENTI WHERE FATT_ID=? AND MOV_CASSA=?"));
    last.setParameters({vb::Variant(fattId), vb::Variant(movimento)});
    return last.openRecordset().fields(0).value().toLong();
}

void eliminaRata(long pagId)
{
    core::executeBound(QStringLiteral("DELETE FROM PAGAMENTI WHERE PAG_ID=?"), {vb::Variant(pagId)});
}

} // namespace

void MDIForm1::CaricaPagamenti(const QString& sql)
{
    guarded(QStringLiteral("MDIForm1_CaricaPagamenti"), [&] {
        const QString name = QStringLiteral("frmPagamenti");
        QWidget* payments = Forms::withTag(name);
        if (payments) {
            bringForward(name);
        } else {
            payments = loadChild(name);
            if (!payments)
                return;
            Forms::setTag(payments, name);
        }
        as<ListWindow>(payments).setSqlString(sql);
        if (frmPagFiltro_)
            control<QLineEdit>(payments, QStringLiteral("txtFiltroAttivo"))
                ->setText(as<FilterDialog>(frmPagFiltro_).CreaStringaLabel());
        ModMenu::SetButtonFiltroPag(payments);
        showChild(payments);
    });
}

void MDIForm1::CaricaModPag()
{
    guarded(QStringLiteral("MDIForm1_CaricaModPag"), [&] {
        if (!levelgate::allowChange())
            return;
        QWidget* payments = ActiveForm();
        widgets::FlexGrid* grid = grigliaPagamenti(payments);
        long pagId = 0;
        if (ModGlobali::OperazioneCorrente == QLatin1String("mod")) {
            if (cella(grid, ColPagId).isEmpty()) {
                ModDocumenti::MsgErrore(QStringLiteral("Selezionare una scadenza."));
                return;
            }
            pagId = vb::Variant(cella(grid, ColPagId)).toLong();
        } else if (cella(grid, ColDocId).isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
            return;
        }
        const long docId = vb::Variant(cella(grid, ColDocId)).toLong();
        const QString movimento = cella(grid, ColMovimento);
        if (statoRata(pagId).ncId > 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile modificare una scadenza riferita ad una nota di "
                                                   "credito."));
            return;
        }
        std::unique_ptr<QWidget> editor = dialogo("frmModPagamenti", this);
        if (!editor)
            return;
        auto& preset = as<InstalmentDialog>(editor.get());
        preset.setPagID(pagId);
        preset.setDocID(docId);
        preset.setMovCassa(movimento);
        ui::current().showModal(*editor);
        if (confermato(editor.get()))
            as<ListWindow>(payments).CaricaDatiRs();
    });
}

vb::Date MDIForm1::ApriCalendario(vb::Date d)
{
    vb::Date chosen;
    guarded(QStringLiteral("MDIForm1_ApriCalendario"), [&] {
        std::unique_ptr<QWidget> picker = dialogo("frmCalendario", this);
        if (!picker)
            return;
        control<QCalendarWidget>(picker.get(), QStringLiteral("mvwCalendario"))->setSelectedDate(d.toQDate());
        ui::current().showModal(*picker);
        const QString answer = control<QLineEdit>(picker.get(), QStringLiteral("Text1"))->text();
        if (answer == QLatin1String("annulla"))
            return;
        if (const auto date = vb::dateFromText(answer))
            chosen = vb::DateValue(*date);
    });
    return chosen;
}

void MDIForm1::CaricaRateizza()
{
    guarded(QStringLiteral("MDIForm1_CaricaRateizza"), [&] {
        if (!levelgate::allowChange())
            return;
        QWidget* payments = ActiveForm();
        widgets::FlexGrid* grid = grigliaPagamenti(payments);
        // A document without instalments is split from a temporary one of
        // its whole total; a cancelled split deletes exactly that row.
        long temporanea = 0;
        const QString docId = cella(grid, ColDocId);
        if (cella(grid, ColPagId).isEmpty()) {
            if (docId.isEmpty()) {
                ModDocumenti::MsgErrore(QStringLiteral("Nessun documento selezionato."));
                return;
            }
            temporanea = rataTemporanea(grid);
            as<ListWindow>(payments).CaricaDatiRs();
            grid = grigliaPagamenti(payments);
            if (!selezionaRata(grid, temporanea)) {
                // The list's filter hides the new instalment: nothing to split.
                eliminaRata(temporanea);
                as<ListWindow>(payments).CaricaDatiRs();
                selezionaDocumento(grigliaPagamenti(payments), docId);
                return;
            }
        }
        const StatoRata stato = statoRata(vb::Variant(cella(grid, ColPagId)).toLong());
        const char* rifiuto = stato.ncId > 0 ? "Impossibile rateizzare una scadenza riferita ad una nota di credito."
                              : stato.bloccato ? "Impossibile rateizzare una scadenza bloccata."
                              : stato.pagato   ? "Impossibile rateizzare una scadenza pagata."
                                               : nullptr;
        if (rifiuto) {
            ModDocumenti::MsgErrore(QString::fromUtf8(rifiuto));
            return;
        }
        std::unique_ptr<QWidget> split = dialogo("frmRateizza", this);
        bool ok = false;
        if (split) {
            as<InstalmentDialog>(split.get())
                .Init(vb::Variant(cella(grid, ColDataScad)).toDate(), vb::Variant(cella(grid, ColImportoScad)).toDouble(),
                      cella(grid, ColTipoScad));
            ui::current().showModal(*split);
            ok = confermato(split.get());
        }
        if (ok) {
            as<PaymentsList>(payments).SalvaRateizzazione(control<widgets::FlexGrid>(split.get(), QStringLiteral("fxg")));
        } else if (temporanea > 0) {
            eliminaRata(temporanea);
            as<ListWindow>(payments).CaricaDatiRs();
            selezionaDocumento(grigliaPagamenti(payments), docId);
        }
    });
}

void MDIForm1::CaricaUnifica()
{
    guarded(QStringLiteral("MDIForm1_CaricaUnifica"), [&] {
        if (!levelgate::allowChange())
            return;
        QWidget* payments = ActiveForm();
        widgets::FlexGrid* grid = grigliaPagamenti(payments);
        if (cella(grid, ColPagId).isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessuna scadenza selezionata."));
            return;
        }
        const long pagId = vb::Variant(cella(grid, ColPagId)).toLong();
        const StatoRata stato = statoRata(pagId);
        if (stato.ncId > 0) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile unificare una scadenza riferita ad una nota di "
                                                   "credito."));
            return;
        }
        if (stato.bloccato) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile unificare una scadenza bloccata."));
            return;
        }
        std::unique_ptr<QWidget> merge = dialogo("frmUnifica", this);
        if (!merge)
            return;
        as<DocumentDialog>(merge.get()).setIDdoc(vb::Variant(cella(grid, ColDocId)).toLong());
        as<InstalmentDialog>(merge.get()).setMov(cella(grid, ColMovimento));
        as<InstalmentDialog>(merge.get()).setIDpag(pagId);
        ui::current().showModal(*merge);
        if (!confermato(merge.get()))
            return;
        const widgets::FlexGrid* targets = control<widgets::FlexGrid>(merge.get(), QStringLiteral("fxg"));
        const QString target = targets->textMatrix(targets->row(), 0);
        if (target.isEmpty())
            return;
        const long targetId = vb::Variant(target).toLong();
        if (statoRata(targetId).pagato != stato.pagato) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile unificare una scadenza pagata con una non pagata."));
            return;
        }
        as<PaymentsList>(payments).SalvaUnificazione(targetId,
                                                     control<QLineEdit>(merge.get(), QStringLiteral("txtTipo"))->text());
    });
}
