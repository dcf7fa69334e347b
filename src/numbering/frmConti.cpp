#include "numbering/frmConti.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/decoders.h"
#include "core/messageboxes.h"
#include "numbering/accounts.h"
#include "numbering/frmModConto.h"
#include "platform/vb/date.h"
#include "platform/vb/strings.h"
#include "platform/widgets/toolbar.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace {

const QString TitoloElimina = QStringLiteral("Elimina conto");

} // namespace

frmConti::frmConti(QWidget* parent) : FinestraElenco(istanzaElenco(WindowKind::frmConti), parent)
{
    anno_ = vb::Year(vb::Today());
    QWidget* spazio = Toolbar1->button(QStringLiteral("combinata1")).placeholder();
    cbAnno = new QComboBox(spazio);
    cbAnno->setObjectName(QStringLiteral("cbAnno"));
    auto* layout = new QHBoxLayout(spazio);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cbAnno);
    riempiAnni();
    connect(cbAnno, &QComboBox::currentIndexChanged, this, &frmConti::annoScelto);
}

void frmConti::riempiAnni()
{
    riempiendo_ = true;
    const QString scelto = QString::number(anno_);
    ModDocumenti::FillComboAnni(cbAnno);
    const int index = cbAnno->findText(scelto, Qt::MatchExactly);
    if (index >= 0)
        cbAnno->setCurrentIndex(index);
    riempiendo_ = false;
}

// The list opened or brought forward by the main window shows the accounts
// of the current year; the year list says so.
void frmConti::setSqlString(const QString& sql)
{
    anno_ = vb::Year(vb::Today());
    riempiAnni();
    FinestraElenco::setSqlString(sql);
}

void frmConti::caricaQuery(const QString& sql, std::vector<vb::Variant> valori)
{
    anno_ = vb::Year(vb::Today());
    riempiAnni();
    FinestraElenco::caricaQuery(sql, std::move(valori));
}

void frmConti::primaAttivazione() { riempiAnni(); }

void frmConti::annoScelto()
{
    if (riempiendo_ || cbAnno->currentIndex() < 0)
        return;
    anno_ = cbAnno->currentText().toLong();
    FinestraElenco::caricaQuery(QStringLiteral("SELECT* FROM CONTI_FATTURAZIONE WHERE ANNO=? ORDER BY CONTO_ID"),
                                {vb::Variant(anno_)});
}

FinestraScheda* frmConti::creaEditor() { return new frmModConto; }

void frmConti::NuovoRecord()
{
    core::guarded(routine("NuovoRecord"), [&] {
        const long anno = anno_;
        apriEditor(QStringLiteral("Inserisci conto"), [anno](FinestraScheda& editor) {
            auto& conto = static_cast<frmModConto&>(editor);
            conto.setAnno(anno);
            conto.setOperazione(QStringLiteral("ins"));
        });
    });
}

void frmConti::Modifica()
{
    core::guarded(routine("Modifica"), [&] {
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun conto selezionato"), QStringLiteral("Modifica conto"));
            return;
        }
        const long anno = anno_;
        const QString codice = cella(0);
        apriEditor(QStringLiteral("Modifica conto"), [anno, codice](FinestraScheda& editor) {
            auto& conto = static_cast<frmModConto&>(editor);
            conto.setAnno(anno);
            conto.setContoID(codice);
            conto.setOperazione(QStringLiteral("mod"));
        });
    });
}

void frmConti::Elimina()
{
    core::guarded(routine("Elimina"), [&] {
        if (!scritturaConsentita())
            return;
        if (!rigaSelezionata()) {
            ModDocumenti::MsgErrore(QStringLiteral("Nessun conto selezionato"), TitoloElimina);
            return;
        }
        const QString codice = cella(0);
        if (numeroRecord() == 1) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'ultimo conto."), TitoloElimina);
            return;
        }
        const QStringList righe = {QStringLiteral("Conto corrente:"), QStringLiteral("codice = ") + codice,
                                   QStringLiteral("descrizione = ") + cella(1),
                                   QStringLiteral("anno = ") + QString::number(anno_), QString(),
                                   QStringLiteral("Eliminare il conto selezionato?")};
        if (ModDocumenti::YesNO(righe.join(vb::vbCrLf), QStringLiteral("Elimina dati")) == 6)
            eliminaSelezionato();
    });
}

// The account goes with its counters, or stays when documents use it. The
// windows that hold the account (its editor, the windows of documents not
// yet saved of it) are asked first: a document saved then uses the account,
// which stays; one that keeps its changes stops the delete; afterwards the
// windows of the account gone close.
void frmConti::eliminaSelezionato()
{
    core::guarded(routine("EliminaDati"), [&] {
        const QString codice = cella(0);
        const auto refused = [&](const QString& conto) {
            const QString rifiuto = numbering::rifiutoEliminazione(anno_, conto);
            if (!rifiuto.isEmpty())
                ModDocumenti::MsgErrore(rifiuto, TitoloElimina);
            return !rifiuto.isEmpty();
        };
        if (refused(codice))
            return;
        core::runChange(core::DataChange::accountDeleted(anno_, codice, TitoloElimina),
                        [&](const core::DataChange& seguito) {
            // The account chosen, under the code its editor stored when asked;
            // one no longer stored is told.
            const QString ora = seguito.conto.codice;
            if (!numbering::conto(anno_, ora)) {
                ModDocumenti::MsgErrore(
                    QStringLiteral("Impossibile eliminare l'elemento selezionato: non è più presente."), TitoloElimina);
                return false;
            }
            return !refused(ora) && numbering::eliminaConto(anno_, ora);
        });
        // The list is read again rather than trimmed: the account and its
        // counters went together in their own transaction.
        CaricaDatiRs();
    });
}

bool frmConti::cancellaRecord()
{
    eliminaSelezionato();
    return false;
}
