/*
 * Shows the gazetteer as three combos, country, region and province, above a grid with the
 * municipalities of the chosen province. A choice runs comboScelto, whose RiempiCombo fills the
 * next combo and selects an entry there, so one choice cascades down to the grid. CercaLuogo
 * starts from a stored place instead, and refills the levels from the country down to it. Both
 * paths share paese_, regione_, provincia_ and comune_, while the refill queries bind the codes
 * selected in the combos. Edits made in frmModComuni come back as a signal that refills one level;
 * EliminaRecord deletes a place with those below it.
 */
#include "places/frmComuni.h"

#include "places/frmModComuni.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/datachanges.h"
#include "core/defaultplace.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/helppages.h"
#include "core/levelgate.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/placerows.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "core/windowidentity.h"
#include "core/workingmode.h"
#include "platform/ado/command.h"
#include "platform/ui/colors.h"
#include "platform/vb/strings.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/toolbar.h"
#include "platform/widgets/twips.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

using core::guarded;
using core::skipFailure;

namespace {

const QString Crlf = QStringLiteral("\r\n");
constexpr int FrameHeight = 1275;   // twips: the three combos one under the other

// The levels of the gazetteer, top down.
struct Livello {
    const char* nome;     // "Paese": the editing members' level name
    const char* tabella;  // "PAESE": the table, and the level word of a look-up
    const char* codice;   // "ID_PAESE": the code column; empty for a municipality
    const char* refill;   // "PA": the refill's level code
};

// The index is the level number used throughout, 0 for the country and 3 for the municipality.
// EliminaRecord walks from a level to the end to reach the tables below it, so the order must stay
// top down.
const Livello Livelli[] = {
    {"Paese", "PAESE", "ID_PAESE", "PA"},
    {"Regione", "REGIONE", "ID_REGIONE", "R"},
    {"Provincia", "PROVINCIA", "ID_PROVINCIA", "P"},
    {"Comune", "COMUNE", "", "C"},
};

// The index of a level by its name, its table word or its refill code; -1 when none.
int livello(const QString& any)
{
    // The comparison is exact, case included: "Paese", "PAESE" and "PA" all give 0, "paese" gives
    // -1. Callers that need one spelling check it themselves.
    for (int i = 0; i < 4; ++i)
        if (any == QLatin1String(Livelli[i].nome) || any == QLatin1String(Livelli[i].tabella)
            || any == QLatin1String(Livelli[i].refill))
            return i;
    return -1;
}

bool iniziaPer(const QString& value, const QString& start)
{
    return value.startsWith(start, Qt::CaseInsensitive);
}

bool uguale(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// text as a pattern of Like that matches only itself.
QString letterale(const QString& text)
{
    // Each sign that Like reads as a wildcard is put in brackets, where it stands for itself:
    // "A[1]*" becomes "A[[]1][*]".
    QString pattern;
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern;
}

QString campo(const ado::Recordset& rs, const char* name)
{
    return vb::CStr(vb::Nz(rs.fields(QLatin1String(name)).value(), QString()));
}

} // namespace

// The busy flag of one refill or look-up, cleared however it ends.
class frmComuni::Occupata {
public:
    // A count rather than a flag, because these nest: CercaLuogo holds one while the RiempiCombo
    // calls it makes hold theirs. The window is free again only when the outermost ends.
    explicit Occupata(frmComuni& window) : window_(window) { ++window_.occupata_; }
    ~Occupata() { --window_.occupata_; }
    Occupata(const Occupata&) = delete;
    Occupata& operator=(const Occupata&) = delete;

private:
    frmComuni& window_;
};

frmComuni::frmComuni(QWidget* parent) : FinestraElenco(istanzaElenco(WindowKind::frmComuni), parent)
{
    Label2->setText(QStringLiteral("Schede trovate: n."));
    costruisciCombo();
    // Cuts this window's earlier ties to the grid's mouseUp, so that a click runs
    // fxg_MouseUpPlaces alone. After the connect below it would cut that one too.
    disconnect(fxg(), &widgets::FlexGrid::mouseUp, this, nullptr);
    connect(fxg(), &widgets::FlexGrid::mouseUp, this,
            [this](int button, int, int x, int y) { fxg_MouseUpPlaces(button, x, y); });
    // comune_ follows the current row: column 0 holds the Cap, column 1 the name. Row 0 and a row
    // with an empty Cap count as no municipality and leave comune_ as it was.
    connect(fxg(), &widgets::FlexGrid::rowColChange, this, [this] {
        if (fxg()->row() > 0 && !cella(0).isEmpty())
            comune_ = cella(1);
    });
    core::place(fxg(), 0, widgets::toTwips(frPaese->y() + frPaese->height()) + 40, 3800, 3000);
}

frmComuni::~frmComuni() = default;

void frmComuni::costruisciCombo()
{
    using core::make;
    frPaese = make<QGroupBox>(this, QStringLiteral("frPaese"), QString(), 0, 540, 3735, FrameHeight);
    frPaese->setAutoFillBackground(true);
    ModGenerale::SetBackColor(frPaese, ui::BackColour);
    QComboBox** combos[] = {&cmbPaese, &cmbRegione, &cmbProvincia};
    const char* names[] = {"cmbPaese", "cmbRegione", "cmbProvincia"};
    for (int i = 0; i < 3; ++i) {
        QComboBox* combo = make<QComboBox>(frPaese, QLatin1String(names[i]), QString(), 50, 120 + i * 375, 3635, 315);
        combo->setFont(ui::programFont());
        *combos[i] = combo;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
            if (index >= 0)
                comboScelto(combo);
        });
    }
}

QString frmComuni::codice(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? QString() : combo->currentData().toString();
}

QString frmComuni::nomeVoce(const QComboBox* combo) const
{
    // In "Italia (IT)" the text " (IT)" is found at 6, so the first 7 characters, "Italia ", are
    // kept. The search runs from the end, so brackets within the name itself stay.
    const QString text = combo->currentText();
    const int open = text.lastIndexOf(QStringLiteral(" (") + codice(combo) + QLatin1Char(')'));
    return open < 0 ? text : text.left(open + 1);   // the name with its trailing blank
}

// ---------------------------------------------------------------------------
// The cascade

void frmComuni::comboScelto(QComboBox* combo)
{
    // The refill selects an entry in the next combo, whose signal brings control back here for
    // that level, until the grid is loaded. When each level has entries, a new country therefore
    // sets provincia_ first and paese_ last; code that runs during the cascade must read the
    // combos, not these fields.
    if (combo == cmbPaese) {
        RiempiCombo(QStringLiteral("R"), QString());
        paese_ = codice(cmbPaese);
    } else if (combo == cmbRegione) {
        RiempiCombo(QStringLiteral("P"), QString());
        regione_ = codice(cmbRegione);
    } else {
        RiempiCombo(QStringLiteral("C"), QString());
        provincia_ = codice(cmbProvincia);
    }
}

// word gives the code column, "ID_" and the word; values fill the marks of sql in order. Answers
// false when no row came, and RiempiCombo must then go on to the next level itself.
bool frmComuni::riempi(QComboBox* combo, const QString& word, const QString& sql, std::vector<vb::Variant> values)
{
    ado::Recordset rs = core::queryBound(sql, values);
    // The first entry added becomes the current one; unblocked, its signal would start the cascade
    // before seleziona has chosen.
    const QSignalBlocker quiet(combo);
    combo->clear();
    const QString field = QStringLiteral("ID_") + word;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = vb::CStr(vb::Nz(rs.fields(field).value(), QString()));
        combo->addItem(vb::CStr(vb::Nz(rs.fields(QStringLiteral("NOME")).value(), QString())) + QStringLiteral(" (")
                           + code + QLatin1Char(')'),
                       code);
    }
    // From -1 even entry 0 is a change, so the choice made by seleziona is sure to emit the signal
    // that loads the next level.
    combo->setCurrentIndex(-1);
    return combo->count() > 0;
}

void frmComuni::seleziona(QComboBox* combo, const QString& code)
{
    // An empty combo emits nothing, so the cascade would stop here; vuoto in RiempiCombo covers
    // that case.
    if (combo->count() == 0)
        return;
    // An empty or unknown code falls back to the first entry.
    const int found = combo->findData(code);
    combo->setCurrentIndex(found >= 0 && !code.isEmpty() ? found : 0);
}

// level is the refill code of the level to load. key is what to select there, a code for a combo
// and a name for the grid; empty, it leaves a combo on its first entry.
void frmComuni::RiempiCombo(const QString& level, const QString& key)
{
    Occupata busy(*this);
    guarded(routine("RiempiCombo"), [&] {
        QString paese = codice(cmbPaese);
        QString regione = codice(cmbRegione);
        QString provincia = codice(cmbProvincia);
        // Normally one block runs, and the signal from seleziona loads the levels below through
        // nested calls. A level with no rows sends no signal, so vuoto lets the next block run in
        // this same call: a country without regions goes on to the provinces and, if there are
        // none either, to the grid, which would otherwise keep the former places.
        bool vuoto = false;
        if (level == QLatin1String("PA")) {
            vuoto = !riempi(cmbPaese, QStringLiteral("PAESE"), QStringLiteral("SELECT* FROM PAESE"), {});
            seleziona(cmbPaese, key);
            paese = codice(cmbPaese);
        }
        if (level == QLatin1String("R") || vuoto) {
            vuoto = !riempi(cmbRegione, QStringLiteral("REGIONE"), QStringLiteral("SELECT* FROM REGIONE WHERE ID_PAESE=?"),
                            {paese});
            seleziona(cmbRegione, key);
            regione = codice(cmbRegione);
        }
        if (level == QLatin1String("P") || vuoto) {
            vuoto = !riempi(cmbProvincia, QStringLiteral("PROVINCIA"),
                            QStringLiteral("SELECT* FROM PROVINCIA WHERE ID_PAESE=? AND ID_REGIONE=?"), {paese, regione});
            seleziona(cmbProvincia, key);
            provincia = codice(cmbProvincia);
        }
        if (level == QLatin1String("C") || vuoto) {
            // An empty province is loaded like any other: its count reads 0
            // and a reload shows what it holds by then.
            caricaQuery(QStringLiteral("SELECT* FROM COMUNE WHERE ID_PAESE=? AND ID_REGIONE=? AND ID_PROVINCIA=?"),
                        {paese, regione, provincia});
            if (!key.isEmpty())
                posizionaSuNome(key);
            fxg()->setColSel(fxg()->cols() - 1);
            striscia();
        }
    });
}

void frmComuni::posizionaSuNome(const QString& name)
{
    // A name that holds "*" or "?" would match other names too if it were passed on as it is.
    PosizionaSuRecord(letterale(name));
}

// ---------------------------------------------------------------------------
// Properties and look-up

void frmComuni::setPaese(const QString& code)
{
    // An empty code or the one already held asks for nothing. The field is set before the look-up
    // because CercaLuogo compares the rows it finds with the fields; the three setters below work
    // the same way.
    if (code.isEmpty() || code == paese_)
        return;
    paese_ = code;
    CercaLuogo(paese_, QStringLiteral("PAESE"));
}

void frmComuni::setRegione(const QString& code)
{
    if (code.isEmpty() || code == regione_)
        return;
    regione_ = code;
    CercaLuogo(regione_, QStringLiteral("REGIONE"));
}

void frmComuni::setProvincia(const QString& code)
{
    if (code.isEmpty() || code == provincia_)
        return;
    provincia_ = code;
    CercaLuogo(provincia_, QStringLiteral("PROVINCIA"));
}

void frmComuni::setComune(const QString& name)
{
    if (name.isEmpty() || name == comune_)
        return;
    comune_ = name;
    CercaLuogo(comune_, QStringLiteral("COMUNE"));
}

void frmComuni::primaAttivazione()
{
    // A window opened on a given place keeps it; only one with no place yet goes to the default.
    if (!paese_.isEmpty() || !regione_.isEmpty() || !provincia_.isEmpty() || !comune_.isEmpty())
        return;
    // Each default is stored just before its own look-up, from the country down. The look-up of
    // the country already cascades and leaves the first region and province in regione_ and
    // provincia_, so defaults stored all at once would be overwritten before they were sought.
    paese_ = ModGlobali::PAESE;
    CercaLuogo(paese_, QStringLiteral("PAESE"));
    regione_ = ModGlobali::REGIONE;
    CercaLuogo(regione_, QStringLiteral("REGIONE"));
    provincia_ = ModGlobali::PROVINCIA;
    CercaLuogo(provincia_, QStringLiteral("PROVINCIA"));
    comune_ = ModGlobali::COMUNE;
    CercaLuogo(comune_, QStringLiteral("COMUNE"));
}

// Finds a place by the start of its code, or of its name for a municipality, then refills the
// combos from the country down as far as needed and selects the place. Without a match it only
// fills the levels not yet known.
void frmComuni::CercaLuogo(const QString& cercato, const QString& level)
{
    Occupata busy(*this);
    const QString value = cercato;   // the stored field may change on the way
    guarded(routine("CercaLuogo"), [&] {
        const int n = livello(level);
        if (n < 0 || level != QLatin1String(Livelli[n].tabella))
            return;
        // Kept because the refills below rewrite the fields. The setter has already stored the
        // value sought, so at the level searched the old value is the new one; the levels above
        // are those that can show a change.
        const QString oldPaese = paese_;
        const QString oldRegione = regione_;
        const QString oldProvincia = provincia_;
        const bool comune = n == 3;
        const QString table = QLatin1String(Livelli[n].tabella);
        // The pattern is a prefix, so a search for "Roma" also brings "Romano"; passa then chooses
        // among the rows.
        ado::Recordset rs = core::queryBound(QStringLiteral("SELECT* FROM ") + table + QStringLiteral(" WHERE ")
                                                 + (comune ? QStringLiteral("NOME") : QLatin1String(Livelli[n].codice))
                                                 + QStringLiteral(" LIKE ? ORDER BY NOME"),
                                             {ado::likeStartingWith(value)});
        // Nothing matches: each level not known before is filled and set to its first entry, and
        // the grid goes back to row 1 when it has one.
        if (rs.eof()) {
            if (oldPaese.isEmpty())
                RiempiCombo(QStringLiteral("PA"), QString());
            if (oldRegione.isEmpty())
                RiempiCombo(QStringLiteral("R"), QString());
            if (oldProvincia.isEmpty())
                RiempiCombo(QStringLiteral("P"), QString());
            if (fxg()->rows() > 1) {
                fxg()->setRow(1);
                fxg()->setTopRow(1);
            }
            fxg()->setCol(0);
            fxg()->setColSel(fxg()->cols() - 1);
            return;
        }
        // The place found: the first in name order under the levels the
        // window already knows (the settings' default place for those it
        // does not), else the first of all.
        const auto passa = [&] {
            const QString p = campo(rs, "ID_PAESE");
            const QString r = n >= 1 ? campo(rs, "ID_REGIONE") : QString();
            const QString pr = n >= 2 ? campo(rs, "ID_PROVINCIA") : QString();
            if (n == 0)
                return iniziaPer(p, paese_);
            if (paese_.isEmpty() && !uguale(p, ModGlobali::PAESE))
                return false;
            if (n == 1)
                return iniziaPer(r, regione_);
            if (regione_.isEmpty() && !uguale(r, ModGlobali::REGIONE))
                return false;
            if (n == 2)
                return iniziaPer(pr, provincia_);
            if (provincia_.isEmpty() && !uguale(pr, ModGlobali::PROVINCIA))
                return false;
            return iniziaPer(campo(rs, "NOME"), comune_);
        };
        while (!rs.eof() && !passa())
            rs.moveNext();
        if (rs.eof())
            rs.moveFirst();

        const QString paese = campo(rs, "ID_PAESE");
        const bool paeseCambiato = oldPaese.isEmpty() || paese != oldPaese;
        if (n == 0) {
            RiempiCombo(QStringLiteral("PA"), paese);
            return;
        }
        const QString regione = campo(rs, "ID_REGIONE");
        const bool regioneCambiata = oldRegione.isEmpty() || regione != oldRegione;
        // The refills go from the top down, since each query binds the codes selected in the
        // combos above. Done the other way round, the refill of an upper combo would set the lower
        // ones back to their first entries.
        if (paeseCambiato)
            RiempiCombo(QStringLiteral("PA"), paese);
        if (n == 1) {
            RiempiCombo(QStringLiteral("R"), regione);
            if (paeseCambiato)
                paese_ = paese;
            return;
        }
        const QString provincia = campo(rs, "ID_PROVINCIA");
        const bool provinciaCambiata = oldProvincia.isEmpty() || provincia != oldProvincia;
        if (regioneCambiata)
            RiempiCombo(QStringLiteral("R"), regione);
        if (n == 2) {
            RiempiCombo(QStringLiteral("P"), provincia);
        } else {
            // When country, region and province are all those already held, no combo is refilled
            // and the search just moves the row.
            if (provinciaCambiata)
                RiempiCombo(QStringLiteral("P"), provincia);
            posizionaSuNome(value);
        }
        // Set after the refills, because comboScelto assigns these fields as well while the
        // cascade runs; what stays is the code of the row found.
        if (paeseCambiato)
            paese_ = paese;
        if (regioneCambiata)
            regione_ = regione;
        if (n == 3) {
            if (provinciaCambiata)
                provincia_ = provincia;
            fxg()->setColSel(fxg()->cols() - 1);
            striscia();
        }
    });
}

// ---------------------------------------------------------------------------
// The pick

void frmComuni::emettiScelta(QWidget* taker)
{
    emit pickEvents().ScegliComune(codice(cmbPaese), codice(cmbRegione), codice(cmbProvincia), cella(1), cella(0),
                                   taker);
}

// ---------------------------------------------------------------------------
// Editing

bool frmComuni::elementoScelto(const QString& level, bool nameToo) const
{
    // nameToo counts only for a municipality, where a Cap alone is otherwise enough. An unknown
    // level gives -1 and is refused by the default case.
    switch (livello(level)) {
    case 0:
        return !cmbPaese->currentText().isEmpty();
    case 1:
        return !cmbRegione->currentText().isEmpty();
    case 2:
        return !cmbProvincia->currentText().isEmpty();
    case 3:
        return fxg()->row() > 0 && !cella(0).isEmpty() && (!nameToo || !cella(1).isEmpty());
    default:
        return false;
    }
}

// Answers true when the operation is refused, not when it may go on. "ins" needs nothing selected;
// another operation needs the element of that level, a municipality with its name too.
bool frmComuni::CtrlDatiIns(const QString& level, const QString& operation)
{
    bool refused = false;
    guarded(routine("CtrlDatiIns"), [&] {
        if (operation == QLatin1String("ins") || elementoScelto(level, true))
            return;
        ModDocumenti::MsgErrore(QStringLiteral("Impossibile effettuare l'operazione richiesta.") + Crlf
                                + QStringLiteral("Controllare i dati inseriti."));
        refused = true;
    });
    return refused;
}

FinestraScheda* frmComuni::creaEditor()
{
    return new frmModComuni;
}

void frmComuni::ApriModComuni(const QString& level, const QString& operation)
{
    guarded(routine("ApriModComuni"), [&] {
        const int n = livello(level);
        if (n < 0 || level != QLatin1String(Livelli[n].nome))
            return;
        if (operation == QLatin1String("mod") && !elementoScelto(level, false)) {
            static const char* const refusals[][2] = {{"Nessun Paese selezionato", "Modifica Paese"},
                                                      {"Nessuna Regione selezionata", "Modifica regione"},
                                                      {"Nessuna Provincia selezionata", "Modifica Provincia"},
                                                      {"Nessun Comune selezionato", "Modifica Comune"}};
            ModDocumenti::MsgErrore(QString::fromUtf8(refusals[n][0]), QString::fromUtf8(refusals[n][1]));
            return;
        }
        const bool mod = operation == QLatin1String("mod");
        // The editor is captioned "Inserisci" and the level in both modes.
        apriEditor(QStringLiteral("Inserisci ") + level, [&](FinestraScheda& scheda) {
            // The cast is unchecked: it holds because creaEditor makes a frmModComuni, so the two
            // must change together.
            auto& editor = static_cast<frmModComuni&>(scheda);
            connect(&editor, &frmModComuni::ModComuni, this, &frmComuni::fModComuni_ModComuni);
            editor.setOperazione(operation);
            editor.apri(n, mod, codice(cmbPaese), codice(cmbRegione), codice(cmbProvincia), cella(1), cella(0));
        });
    });
}

void frmComuni::Elimina(const QString& level)
{
    guarded(routine("Elimina"), [&] {
        const int n = livello(level);
        if (n < 0 || level != QLatin1String(Livelli[n].nome))
            return;
        if (!levelgate::allowChange())
            return;
        if (!elementoScelto(level, false)) {
            static const char* const refusals[][2] = {{"Nessun Paese selezionato", "Elimina Paese"},
                                                      {"Nessuna Regione selezionata", "Elimina Regione"},
                                                      {"Nessuna Provincia selezionata", "Elimina Provincia"},
                                                      {"Nessun comune selezionato", "Elimina comune"}};
            ModDocumenti::MsgErrore(QString::fromUtf8(refusals[n][0]), QString::fromUtf8(refusals[n][1]));
            return;
        }
        QStringList lines;
        if (n == 3) {
            lines << QStringLiteral("Comune corrente: ") << QStringLiteral("Nome: ") + cella(1)
                  << QStringLiteral("Cap: ") + cella(0) << QStringLiteral("Eliminare il Comune corrente?");
        } else {
            const QComboBox* combo = n == 0 ? cmbPaese : n == 1 ? cmbRegione : cmbProvincia;
            static const char* const questions[] = {
                "Eliminare il Paese corrente e le eventuali Regioni, Province e Comuni collegate?",
                "Eliminare il Regione corrente e le eventuali Province e Comuni collegate?",
                "Eliminare il Provincia corrente e gli eventuali Comuni collegati?"};
            lines << level + QStringLiteral(" corrente: ") << QStringLiteral("Sigla: ") + codice(combo)
                  << QStringLiteral("Nome: ") + nomeVoce(combo) << QString::fromUtf8(questions[n]);
        }
        if (ModDocumenti::YesNO(lines.join(Crlf)) == 6)
            EliminaRecord(level);
    });
}

void frmComuni::EliminaRecord(const QString& level)
{
    guarded(routine("EliminaRecord"), [&] {
        const int n = livello(level);
        if (n < 0 || level != QLatin1String(Livelli[n].nome) || !levelgate::allowChange())
            return;
        // Taken now, because the selection may move while the change runs; the combo entry to
        // remove is later found by these codes.
        const QString paese = codice(cmbPaese);
        const QString regione = codice(cmbRegione);
        const QString provincia = codice(cmbProvincia);
        const core::Comune scelto{paese, regione, provincia, cella(1), cella(0)};
        // What goes: the selected municipality alone, by its whole key, or
        // the selected place with every place below it.
        static const char* const conditions[] = {" WHERE ID_PAESE=?", " WHERE ID_PAESE=? AND ID_REGIONE=?",
                                                 " WHERE ID_PAESE=? AND ID_REGIONE=? AND ID_PROVINCIA=?"};
        const QString condition = n == 3 ? core::condizioneComune() : QLatin1String(conditions[n]);
        // The values must match the marks of the condition in number: for a region, n = 1, the
        // list is cut to two, country and region. This relies on valoriChiave giving country,
        // region and province first, in that order. A municipality keeps its whole key.
        std::vector<vb::Variant> values = core::valoriChiave(scelto);
        values.resize(n == 3 ? values.size() : std::size_t(n) + 1);
        // The municipality the settings name as the default place is never
        // among the rows deleted, whatever the level.
        if (core::comprendeComunePredefinito(condition, values)) {
            ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'elemento selezionato poichè è quello")
                                    + QStringLiteral(" specificato nelle impostazioni come l'elemento di default."));
            return;
        }
        // The windows that hold or point at the place or a place below it
        // are asked first; the place and every place below it go together
        // or not at all.
        static const char* const titles[] = {"Elimina Paese", "Elimina Regione", "Elimina Provincia", "Elimina comune"};
        const core::RecordRef place = core::luogo(scelto, n);
        core::RecordRef eliminato = place;
        const bool deleted =
            core::runChange(core::DataChange::record(place.tabella, place.chiave, QString::fromUtf8(titles[n]))
                                .writing({QStringLiteral("PAESE"), QStringLiteral("REGIONE"),
                                          QStringLiteral("PROVINCIA"), QStringLiteral("COMUNE")}),
                            [&](const core::DataChange& seguito) {
                // An editor saved when asked may have given the place a new
                // key: the place chosen goes by it.
                eliminato = seguito.records.value(0);
                std::vector<vb::Variant> chiave = core::valoriChiave(core::luogoDaChiave(eliminato));
                chiave.resize(n == 3 ? chiave.size() : std::size_t(n) + 1);
                // The first check covered the old key, so this one is needed only when the key has
                // changed.
                if (eliminato != place && core::comprendeComunePredefinito(condition, chiave)) {
                    ModDocumenti::MsgErrore(QStringLiteral("Impossibile eliminare l'elemento selezionato poichè è quello")
                                            + QStringLiteral(" specificato nelle impostazioni come l'elemento di default."));
                    return false;
                }
                core::TransactionScope transaction(ModGlobali::Connessione);
                long proprio = 0;
                // The same condition serves each table, as the lower ones carry the codes of the
                // levels above. For a region, n = 1, it deletes that region's rows from REGIONE,
                // PROVINCIA and COMUNE; for a municipality the loop runs once.
                for (int below = n; below < 4; ++below) {
                    const long rows = core::executeBound(QStringLiteral("DELETE FROM ")
                                                             + QLatin1String(Livelli[below].tabella) + condition,
                                                         chiave);
                    // Only the place's own table tells whether it was still stored; rows found
                    // below it do not count.
                    if (below == n)
                        proprio = rows;
                }
                // A place no longer stored is told; nothing goes.
                if (proprio == 0) {
                    ModDocumenti::MsgErrore(
                        QStringLiteral("Impossibile eliminare l'elemento selezionato: non è più presente."),
                        QString::fromUtf8(titles[n]));
                    return false;
                }
                transaction.commit();
                return true;
            });
        if (!deleted)
            return;
        // An editor saved when asked refilled the list: it is read again.
        const core::Comune ora{codice(cmbPaese), codice(cmbRegione), codice(cmbProvincia), cella(1), cella(0)};
        // When the window now shows another place, taking out the selected row would remove the
        // wrong one. The level is loaded afresh instead.
        if (core::luogo(ora, n) != eliminato) {
            RiempiCombo(QLatin1String(Livelli[n].refill), QString());
            striscia();
            return;
        }
        if (n == 3) {
            // Above 2 there are at least two places under row 0, so one can go. The last place
            // gives way to the empty row, and row 0 is made current so that elementoScelto sees
            // nothing selected.
            if (fxg()->rows() > 2) {
                fxg()->removeItem(fxg()->row());
            } else {
                mostraRigaVuota(istanza().rigaVuota);
                fxg()->setRow(0);
            }
            if (rs_.state() == ado::adStateOpen)
                skipFailure([&] { rs_.requery(); });
        } else {
            QComboBox* combo = n == 0 ? cmbPaese : n == 1 ? cmbRegione : cmbProvincia;
            const int index = combo->findData(n == 0 ? paese : n == 1 ? regione : provincia);
            if (index >= 0) {
                // Silent until the entry is gone, or its removal could move the selection and
                // refill the levels below too early. From -1, the choice of entry 0 after this
                // block emits again and loads them once.
                const QSignalBlocker quiet(combo);
                combo->removeItem(index);
                combo->setCurrentIndex(-1);
            }
            if (combo->count() > 0)
                combo->setCurrentIndex(0);
        }
        striscia();
    });
}

void frmComuni::fModComuni_ModComuni(const QString& value, const QString& level)
{
    // value comes first in the signal but second in RiempiCombo. level must be a refill code such
    // as "PA"; another word matches no block there and loads nothing.
    guarded(routine("fModComuni_ModComuni"), [&] { RiempiCombo(level, value); });
}

// ---------------------------------------------------------------------------
// Commands

bool frmComuni::toolbarIstanza(const QString& key)
{
    if (key == QLatin1String("Ricarica")) {
        Ricarica();
        return true;
    }
    if (key == QLatin1String("Nuovo") || key == QLatin1String("Modifica") || key == QLatin1String("Elimina")
        || key == QLatin1String("Trova")) {
        ApriMenu(key);
        return true;
    }
    return false;
}

void frmComuni::Ricarica()
{
    guarded(routine("Ricarica"), [&] {
        // Needs both the answer 6 and a query to run again; striscia follows in either case.
        if (ModDocumenti::YesNO(QStringLiteral("Ricaricare tutti i dati?"), QStringLiteral("Carica dati")) == 6
            && !SqlString().isEmpty())
            CaricaDatiRs();
        striscia();
    });
}

void frmComuni::ApriMenu(const QString& key)
{
    guarded(routine("ApriMenu"), [&] {
        if (key != QLatin1String("Nuovo") && key != QLatin1String("Modifica") && key != QLatin1String("Elimina")
            && key != QLatin1String("Trova"))
            return;
        // For "Nuovo" the menu is mnuPopComuniNuovo and the item passed along with it
        // mnuPopComuniNuovoNuovo.
        const QString name = QStringLiteral("mnuPopComuni") + key;
        QMenu* menu = core::menus().menu(name);
        if (!menu)
            return;
        const int y = widgets::toTwips(frPaese->height() + Label1->height() + fxg()->height())
                      + widgets::toTwips(Toolbar1->height()) + 50;
        ModGenerale::ApriPopUpMenu(this, menu, widgets::toTwips(Toolbar1->x()), y,
                                   core::menus().menuItem(name + key));
    });
}

void frmComuni::ApriPopUp(int button, double x, double y)
{
    if (button != 2)
        return;
    skipFailure([&] {
        QMenu* menu = core::menus().menu(QStringLiteral("mnuPopComuni"));
        if (!menu)
            return;
        const auto item = [](const char* name) { return core::menus().menuItem(QLatin1String(name)); };
        QAction* nuovo = item("mnuPopComuniNuovo");
        QAction* modifica = item("mnuPopComuniModifica");
        QAction* elimina = item("mnuPopComuniElimina");
        // The items are shared through core::menus(), so they take on the state of this window's
        // toolbar for one showing and are put back when the menu hides.
        nuovo->setEnabled(Toolbar1->button(QStringLiteral("Nuovo")).enabled());
        nuovo->setVisible(true);
        modifica->setEnabled(Toolbar1->button(QStringLiteral("Modifica")).enabled());
        elimina->setEnabled(Toolbar1->button(QStringLiteral("Elimina")).enabled());
        elimina->setVisible(true);
        // Connected before the menu opens, and for a single shot, or each opening would add
        // another handler. All three items are enabled again, but only nuovo and elimina are
        // hidden, as only they were made visible above.
        connect(
            menu, &QMenu::aboutToHide, this,
            [nuovo, modifica, elimina] {
                for (QAction* action : {nuovo, modifica, elimina})
                    action->setEnabled(true);
                nuovo->setVisible(false);
                elimina->setVisible(false);
            },
            Qt::SingleShotConnection);
        ModGenerale::ApriPopUpMenu(this, menu, long(x), long(y), item("mnuPopComuniComuni"));
    });
}

void frmComuni::fxg_MouseUpPlaces(int button, int x, int y)
{
    if (Forms::activeChild() != this)
        return;
    // The row under the pointer becomes current first, so the menu's commands act on it. Over row
    // 0 the current row stays as it was, but the menu still opens.
    if (button == 2 && fxg()->mouseRow() > 0) {
        fxg()->setRow(fxg()->mouseRow());
        fxg()->setCol(0);
        fxg()->setColSel(fxg()->cols() - 1);
    }
    ApriPopUp(button, widgets::toTwips(fxg()->x() + x), widgets::toTwips(fxg()->y() + y));
}

// ---------------------------------------------------------------------------
// Window events

void frmComuni::keyReleaseEvent(QKeyEvent* event)
{
    guarded(routine("Form_KeyUp"), [&] {
        // The keypad modifier is left out of account; apart from it Ctrl must be alone, so
        // Ctrl+Shift+R does nothing.
        const bool ctrlOnly = (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        const auto attivo = [&](const char* key) {
            bool enabled = false;
            // A look-up that fails leaves enabled false, and the key then does nothing.
            skipFailure([&] { enabled = Toolbar1->button(QLatin1String(key)).enabled(); });
            return enabled;
        };
        switch (event->key()) {
        case Qt::Key_F1:
            core::help().CaricaGuida(istanza().guida);
            break;
        case Qt::Key_R:
            if (ctrlOnly && attivo("Ricarica"))
                Ricarica();
            break;
        case Qt::Key_N:
            if (ctrlOnly && attivo("Nuovo"))
                ApriMenu(QStringLiteral("Nuovo"));
            break;
        case Qt::Key_M:
            if (ctrlOnly && attivo("Modifica"))
                ApriMenu(QStringLiteral("Modifica"));
            break;
        case Qt::Key_E:
            if (ctrlOnly && attivo("Elimina"))
                ApriMenu(QStringLiteral("Elimina"));
            break;
        case Qt::Key_T:
            if (ctrlOnly && attivo("Trova"))
                ApriMenu(QStringLiteral("Trova"));
            break;
        case Qt::Key_Insert:
            if (!ctrlOnly && attivo("Nuovo"))
                ApriMenu(QStringLiteral("Nuovo"));
            break;
        case Qt::Key_Delete:
            if (!ctrlOnly && attivo("Elimina"))
                ApriMenu(QStringLiteral("Elimina"));
            break;
        case Qt::Key_Menu:
            // The key has no pointer position, so the menu opens at the window's right edge, level
            // with the top of the grid. The 2 is there to pass the button test in ApriPopUp.
            if (!ctrlOnly && Forms::activeChild() == this)
                ApriPopUp(2, widgets::toTwips(width()), widgets::toTwips(fxg()->y()));
            break;
        default:
            break;
        }
    });
    // Accepted whatever the key, so the event does not travel on to the parent widget.
    event->accept();
}

void frmComuni::resizeEvent(QResizeEvent* event)
{
    // The base goes first, as the places of its labels and toolbar are read below.
    FinestraElenco::resizeEvent(event);
    if (isMinimized() || !frPaese)
        return;
    guarded(routine("Form_Resize"), [&] {
        frPaese->setGeometry(0, Label2->y() + Label2->height(), Label1->width(), widgets::twips(FrameHeight));
        for (QComboBox* combo : {cmbPaese, cmbRegione, cmbProvincia})
            combo->resize(frPaese->width() - widgets::twips(100), combo->height());
        const int top = frPaese->y() + frPaese->height() + widgets::twips(40);
        const int bottom = Toolbar1->y();
        // The grid takes what lies between the frame and the toolbar, with 40 twips free above and
        // below, but keeps at least 300 when the window is too low for that.
        fxg()->setGeometry(0, top, fxg()->width(), std::max(bottom - top - widgets::twips(40), widgets::twips(300)));
        SetWidthCol();
    });
}

void frmComuni::closeEvent(QCloseEvent* event)
{
    // Closing is refused while a refill or look-up is under way, since the code still running goes
    // on using this window's combos and grid.
    if (occupata()) {
        event->ignore();
        return;
    }
    FinestraElenco::closeEvent(event);
}
