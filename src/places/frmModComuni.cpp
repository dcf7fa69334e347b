/*
 * Editor for one place of a four-level hierarchy: country, region, province or municipality. apri
 * fixes the level and keeps the key the place was opened with, then InsDatiNeiCampi fills the
 * boxes from it and the database. Each edit raises the changed flag of its level; Salva walks the
 * flags from the country down, has each level checked by salvaLivello and written by
 * scriviLivello, and closes the window unless it is already closing. The key as opened and the
 * text in the boxes stay apart until a write commits, because the old key is what finds the row to
 * update. After that the stored key moves to the new one and ModComuni is emitted.
 */
#include "places/frmModComuni.h"

#include "core/captionbox.h"
#include "core/controls.h"
#include "core/datachanges.h"
#include "core/defaultplace.h"
#include "core/errorreport.h"
#include "core/fieldlengths.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/placerows.h"
#include "core/placerules.h"
#include "core/query.h"
#include "core/transactionscope.h"
#include "platform/vb/error.h"
#include "platform/widgets/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>

using core::guarded;

namespace {

// Twips, like the other measures of the layout. With gaps of 100 the frames start at 120, 955,
// 1790 and 2625.
constexpr int FrameWidth = 4455;
constexpr int UpperHeight = 735;
constexpr int ComuneHeight = 1455;

// These tables share one level index: 0 country, 1 region, 2 province, 3 municipality. Codici
// stops at 2, since a municipality has no code column of its own here and is found by
// core::condizioneComune().
const char* const Tabelle[] = {"PAESE", "REGIONE", "PROVINCIA", "COMUNE"};
const char* const Codici[] = {"ID_PAESE", "ID_REGIONE", "ID_PROVINCIA"};
// The level codes frmComuni::RiempiCombo understands, sent along with ModComuni.
const char* const Refill[] = {"PA", "R", "P", "C"};

// The condition naming a country, region or province (level n) by its codes
// down to its own.
QString chiave(int n)
{
    // Valid for n from 0 to 2, as Codici has three entries. For n = 1 the result is " WHERE
    // ID_PAESE=? AND ID_REGIONE=?", so the caller binds n + 1 values, country first.
    QString where = QStringLiteral(" WHERE ID_PAESE=?");
    for (int i = 1; i <= n; ++i)
        where += QStringLiteral(" AND ") + QLatin1String(Codici[i]) + QStringLiteral("=?");
    return where;
}

// Callers that must know whether a row was hit pass affected; the updates of the places below
// leave it out, because a place with nothing under it is a normal case.
void esegui(const QString& sql, const std::vector<vb::Variant>& values, long* affected = nullptr)
{
    const long changed = core::executeBound(sql, values);
    if (affected)
        *affected = changed;
}

} // namespace

// The starting size is that of the tallest form, the municipality's, with all four frames; apri
// shrinks it to the level opened.
frmModComuni::frmModComuni(QWidget* parent)
    : FinestraScheda(WindowKind::frmModComuni, FrameWidth + 400, 3 * UpperHeight + ComuneHeight + 900, 1011, parent)
{
    using core::checkBox;
    using core::label;
    using core::make;
    setWindowTitle(QStringLiteral("Comuni"));
    frPaese = cornice(QStringLiteral("frPaese"), QStringLiteral("Paese"), 120, UpperHeight);
    frRegione = cornice(QStringLiteral("frRegione"), QStringLiteral("Regione"), 120 + UpperHeight + 100, UpperHeight);
    frProvincia = cornice(QStringLiteral("frProvincia"), QStringLiteral("Provincia"), 120 + 2 * (UpperHeight + 100),
                          UpperHeight);
    frComune = cornice(QStringLiteral("frComune"), QStringLiteral("Comune"), 120 + 3 * (UpperHeight + 100), ComuneHeight);

    // Addresses of the members, so that one loop can create the boxes of the three upper levels
    // and store them in their fields.
    QLineEdit** sigle[] = {&txtSigla_Paese, &txtSigla_Regione, &txtSigla_Provincia};
    QLineEdit** nomi[] = {&txtNome_Paese, &txtNome_Regione, &txtNome_Provincia};
    QGroupBox* frames[] = {frPaese, frRegione, frProvincia};
    const char* const livelli[] = {"Paese", "Regione", "Provincia"};
    for (int i = 0; i < 3; ++i) {
        const QString level = QLatin1String(livelli[i]);
        label(frames[i], QStringLiteral("lblSigla_") + level, QStringLiteral("Sigla:"), 120, 330);
        *sigle[i] = make<QLineEdit>(frames[i], QStringLiteral("txtSigla_") + level, QString(), 720, 270, 615, 300);
        label(frames[i], QStringLiteral("lblNome_") + level, QStringLiteral("Nome:"), 1500, 330);
        *nomi[i] = make<QLineEdit>(frames[i], QStringLiteral("txtNome_") + level, QString(), 2100, 270, 2220, 300);
    }
    label(frComune, QStringLiteral("lblNome_Comune"), QStringLiteral("Nome:"), 120, 330);
    txtNome_Comune = make<QLineEdit>(frComune, QStringLiteral("txtNome_Comune"), QString(), 720, 270, 2100, 300);
    label(frComune, QStringLiteral("lblCap"), QStringLiteral("Cap:"), 2940, 330);
    txtCap = make<QLineEdit>(frComune, QStringLiteral("txtCap"), QString(), 3360, 270, 960, 300);
    cckCapitale = checkBox(frComune, QStringLiteral("cckCapitale"), QStringLiteral("Capitale"), 120, 720, 1900);
    cckCittaStato = checkBox(frComune, QStringLiteral("cckCittaStato"), QStringLiteral("Città Stato"), 2160, 720, 2100);
    cckCapoluogoRegione = checkBox(frComune, QStringLiteral("cckCapoluogoRegione"),
                                   QStringLiteral("Capoluogo di Regione"), 120, 1050, 1980);
    cckCapoluogoProvincia = checkBox(frComune, QStringLiteral("cckCapoluogoProvincia"),
                                     QStringLiteral("Capoluogo di Provincia"), 2160, 1050, 2160);

    // Pairs each box with its level, so that an edit raises the right entry of cambiato_. The
    // postal code belongs to level 3 with the municipality's name.
    const std::pair<QLineEdit*, int> boxes[] = {{txtSigla_Paese, 0},     {txtNome_Paese, 0},     {txtSigla_Regione, 1},
                                                {txtNome_Regione, 1},    {txtSigla_Provincia, 2}, {txtNome_Provincia, 2},
                                                {txtNome_Comune, 3},     {txtCap, 3}};
    for (QLineEdit* name : {txtSigla_Paese, txtNome_Paese, txtSigla_Regione, txtNome_Regione, txtSigla_Provincia,
                            txtNome_Provincia, txtNome_Comune})
        core::showFromStart(name);
    for (const auto& [box, n] : boxes) {
        campo(box, Tasti::Maiuscole);
        // n is copied into the lambda because the loop variable is gone when the signal arrives.
        // textChanged also fires on setText, which is why InsDatiNeiCampi has to clear the flags
        // after filling.
        connect(box, &QLineEdit::textChanged, this, [this, n = n] { cambia(n); });
    }
    // clicked, unlike a state signal, fires on the user's action only, so setCheckState while
    // loading marks nothing as changed.
    for (QCheckBox* box : {cckCapitale, cckCittaStato, cckCapoluogoRegione, cckCapoluogoProvincia})
        connect(box, &QCheckBox::clicked, this, [this] { cambia(3); });
    // Comes after the boxes have been made, since it is handed the whole window.
    ModMaxLength::ImpostaMaxLength(this);
}

QGroupBox* frmModComuni::cornice(const QString& name, const QString& caption, int top, int height)
{
    return core::make<QGroupBox>(this, name, caption, 120, top, FrameWidth, height);
}

// The place under the key it was opened or last saved with, not what the boxes show now; scritto()
// gives the latter.
core::Comune frmModComuni::comuneAperto() const
{
    return {sigle_[0], sigle_[1], sigle_[2], nomeComune_, capComune_};
}

// Cuts the four-part key to the parts that name level n: for n = 1 country and region, for n = 3
// all three codes and the name. The last part is therefore the place's own code or name. The
// postal code is not in it.
core::ChiaveLuogo frmModComuni::chiaveAperta(int n) const
{
    return core::ChiaveLuogo{sigle_[0], sigle_[1], sigle_[2], nomeComune_}.mid(0, n + 1);
}

// Beyond what the base window holds, the editor holds its own place, but only when that is a
// stored one: an insertion, or a key whose own part is empty, has no record to touch.
bool frmModComuni::holds(const core::DataChange& change) const
{
    const bool stored = Operazione() != QLatin1String("ins") && !chiaveAperta(livello_).last().isEmpty();
    return FinestraScheda::holds(change) || (stored && change.touchesRecord(core::luogo(comuneAperto(), livello_)));
}

// The places above the one edited, top first; the list is empty for a country. With a province
// open it holds its country and its region.
QList<core::RecordRef> frmModComuni::pointsAt() const
{
    QList<core::RecordRef> above;
    for (int n = 0; n < livello_; ++n)
        above.append(core::luogo(comuneAperto(), n));
    return above;
}

// Checks the parents first, then the place itself. For a new place the parents alone decide, as
// there is no row of its own to find yet.
bool frmModComuni::recordPresente() const
{
    for (int n = 0; n < livello_; ++n)
        if (!core::luogoPresente(comuneAperto(), n))
            return false;
    const bool stored = Operazione() != QLatin1String("ins") && !chiaveAperta(livello_).last().isEmpty();
    return !stored || core::luogoPresente(comuneAperto(), livello_);
}

// Run by Salva before anything is written. A deleted parent ends the edit, because the place would
// have nothing to hang from; a deleted place of its own level is left to salvaSeEliminato, which
// decides whether the save goes on.
bool frmModComuni::luoghiPresenti()
{
    static const char* const sopra[] = {"Il Paese %1 è stato eliminato", "La Regione %1 è stata eliminata",
                                        "La Provincia %1 è stata eliminata"};
    for (int n = 0; n < livello_; ++n) {
        if (core::luogoPresente(comuneAperto(), n))
            continue;
        ModDocumenti::MsgErrore(QString::fromUtf8(sopra[n]).arg(sigle_[n])
                                    + QStringLiteral(": i dati non possono essere salvati e la finestra si chiude."),
                                titoloSalvataggio());
        // The flags are dropped before leaving so that ControllaDatiDaSalvare finds nothing more
        // to save.
        for (bool& changed : cambiato_)
            changed = false;
        azzeraModificato();
        // While closeEvent is running the window is already on its way out, so no second close is
        // started from inside it.
        if (!chiudendo_)
            EsciSenzaSalvare();
        return false;
    }
    static const char* const proprio[] = {"Il Paese %1 è stato eliminato.", "La Regione %1 è stata eliminata.",
                                          "La Provincia %1 è stata eliminata."};
    // The municipality's text is apart because it is named by name and postal code, while proprio
    // covers only levels 0 to 2.
    const QString avviso = livello_ == 3 ? QStringLiteral("Il Comune %1 cap %2 è stato eliminato.").arg(nomeComune_, capComune_)
                                         : QString::fromUtf8(proprio[livello_]).arg(sigle_[livello_]);
    // Asked only when the place's own level has changes. If the save is not to go on, the flags
    // are cleared and Salva stops without writing.
    if (cambiato_[livello_] && !salvaSeEliminato(avviso)) {
        for (bool& changed : cambiato_)
            changed = false;
        return false;
    }
    return true;
}

// Keeps two marks in step: the flag per level that Salva reads, and the window's single modified
// state. scriviLivello clears the second only when all four flags are down.
void frmModComuni::cambia(int n)
{
    cambiato_[n] = true;
    segnaModificato();
}

// Sets the key, shows the frames down to the level edited and enables that one alone, then loads
// the boxes. mod tells a stored place from a new one, whose own code or name starts empty.
void frmModComuni::apri(int level, bool mod, const QString& paese, const QString& regione, const QString& provincia,
                        const QString& nome, const QString& cap)
{
    guarded(routine("apri"), [&] {
        // livello_ indexes arrays of four throughout, so a value outside 0 to 3 is brought to the
        // nearest end.
        livello_ = std::clamp(level, 0, 3);
        const QString codes[] = {paese, regione, provincia};
        // Codes above the level are kept in both cases, the level's own only for a stored place,
        // those below never. A new region in country "IT" gives {"IT", "", ""}; a stored one with
        // code "LOM" gives {"IT", "LOM", ""}.
        for (int i = 0; i < 3; ++i)
            sigle_[i] = i < livello_ || (i == livello_ && mod) ? codes[i] : QString();
        nomeComune_ = livello_ == 3 && mod ? nome : QString();
        capComune_ = livello_ == 3 && mod ? cap : QString();

        QGroupBox* frames[] = {frPaese, frRegione, frProvincia, frComune};
        int height = 0;
        for (int i = 0; i < 4; ++i) {
            frames[i]->setEnabled(i == livello_);
            frames[i]->setVisible(i <= livello_);
            if (i <= livello_)
                height += widgets::toTwips(frames[i]->height());
        }
        // The height follows the visible frames: a region has 735 + 735, plus 600 and 100 for the
        // gap, 2170 twips. A municipality comes to 3660 + 600 + 300 = 4560, the height given in
        // the constructor.
        setFixedSize(widgets::twips(widgets::toTwips(frPaese->width()) + 400),
                     widgets::twips(height + 600 + 100 * livello_));
        ModComuni::CtrlEnabledFrame(this);
        // Must follow the assignment of the key fields, from which it fills the boxes.
        InsDatiNeiCampi();
    });
}

// Opened, the editor waits in the first box of the level it edits: the
// code of a country, region or province, the name of a municipality.
bool frmModComuni::primaAttivazione()
{
    QLineEdit* const first[] = {txtSigla_Paese, txtSigla_Regione, txtSigla_Provincia, txtNome_Comune};
    first[livello_]->setFocus();
    return true;
}

// Finds a name by the codes standing in the boxes, not in sigle_, so the boxes down to that level
// have to be filled first. An unknown level word, or no value found, gives an empty string.
QString frmModComuni::DecodeSiglaLuogo(const QString& level) const
{
    QString name;
    guarded(routine("DecodeSiglaLuogo"), [&] {
        const int n = level == QLatin1String("Paese") ? 0 : level == QLatin1String("Regione") ? 1
                    : level == QLatin1String("Provincia")                                     ? 2
                                                                                              : -1;
        if (n < 0)
            return;
        // Bound in the order of the placeholders chiave(n) writes: country, then region, then
        // province.
        std::vector<vb::Variant> values{txtSigla_Paese->text()};
        if (n >= 1)
            values.emplace_back(txtSigla_Regione->text());
        if (n >= 2)
            values.emplace_back(txtSigla_Provincia->text());
        const vb::Variant found =
            core::valueBound(QStringLiteral("SELECT NOME FROM ") + QLatin1String(Tabelle[n]) + chiave(n), values);
        if (!found.isEmpty())
            name = vb::CStr(vb::Nz(found, QString()));
    });
    return name;
}

void frmModComuni::InsDatiNeiCampi()
{
    // Each code goes in before its name is looked up, and parents before children: the province's
    // name needs all three codes in their boxes.
    guarded(routine("InsDatiNeiCampi"), [&] {
        txtSigla_Paese->setText(sigle_[0]);
        txtNome_Paese->setText(DecodeSiglaLuogo(QStringLiteral("Paese")));
        txtSigla_Regione->setText(sigle_[1]);
        txtNome_Regione->setText(DecodeSiglaLuogo(QStringLiteral("Regione")));
        txtSigla_Provincia->setText(sigle_[2]);
        txtNome_Provincia->setText(DecodeSiglaLuogo(QStringLiteral("Provincia")));
        txtNome_Comune->setText(nomeComune_);
        txtCap->setText(capComune_);
        // The four marks are read only for a municipality opened with both name and postal code;
        // otherwise the check boxes stay as they are.
        if (!nomeComune_.isEmpty() && !capComune_.isEmpty()) {
            ado::Recordset rs = core::queryBound(QStringLiteral("SELECT* FROM COMUNE") + core::condizioneComune(),
                                                 core::valoriChiave(comuneAperto()));
            if (!rs.eof()) {
                const auto flag = [&](const char* field) {
                    // A NULL in the column counts as not set.
                    return vb::CBool(vb::Nz(rs.fields(QLatin1String(field)).value(), false)) ? Qt::Checked : Qt::Unchecked;
                };
                cckCapitale->setCheckState(flag("CAPITALE"));
                cckCittaStato->setCheckState(flag("CITTASTATO"));
                cckCapoluogoRegione->setCheckState(flag("CAPOLUOGOREGIONE"));
                cckCapoluogoProvincia->setCheckState(flag("CAPOLUOGOPROVINCIA"));
            }
        }
    });
    // Filling the boxes has raised flags through textChanged. They are cleared here, outside the
    // guarded block, so that a freshly loaded place does not count as edited.
    for (bool& changed : cambiato_)
        changed = false;
    azzeraModificato();
}

// For a user of level 1 there is never anything to save, whatever the flags say.
bool frmModComuni::ControllaDatiDaSalvare() const
{
    if (ModGlobali::LivelloUtente == 1)
        return false;
    return cambiato_[0] || cambiato_[1] || cambiato_[2] || cambiato_[3];
}

// A window opened with the operation "vis" closes without the question even if a flag is up.
bool frmModComuni::chiedeSalvataggio() const
{
    return Operazione() != QLatin1String("vis") && ControllaDatiDaSalvare();
}

// Saves the changed levels in order, country first, so a parent is stored before what hangs from
// it. Each level commits on its own and lowers its flag: if a later one is refused, the earlier
// stay saved and a new attempt skips them.
void frmModComuni::Salva()
{
    guarded(routine("Salva"), [&] {
        if (!scritturaConsentita()) {
            setSalvaFallito(true);
            return;
        }
        // Clears the mark of an earlier failed attempt before this one is judged.
        setSalvaFallito(false);
        if (!luoghiPresenti())
            return;
        static const char* const missing[][2] = {
            {"Inserire la sigla del Paese.", "Inserire il nome del Paese."},
            {"Inserire la sigla della Regione.", "Inserire il nome della Regione."},
            {"Inserire la sigla della Provincia.", "Inserire il nome della Provincia."},
            {"Inserire il nome del Comune.", "Inserire il Cap del comune."}};
        // The two boxes a level cannot do without, matching the texts in missing. For the
        // municipality the second is the postal code, not a name.
        const std::pair<QLineEdit*, QLineEdit*> boxes[] = {{txtSigla_Paese, txtNome_Paese},
                                                           {txtSigla_Regione, txtNome_Regione},
                                                           {txtSigla_Provincia, txtNome_Provincia},
                                                           {txtNome_Comune, txtCap}};
        bool any = false;
        for (int n = 0; n < 4; ++n) {
            if (!cambiato_[n])
                continue;
            any = true;
            if (boxes[n].first->text().isEmpty())
                return rifiuta(QString::fromUtf8(missing[n][0]), QStringLiteral("Alert"));
            if (boxes[n].second->text().isEmpty())
                return rifiuta(QString::fromUtf8(missing[n][1]), QStringLiteral("Alert"));
            if (!salvaLivello(n)) {
                setSalvaFallito(true);
                return;
            }
        }
        // Reached with no flag up, so nothing was written; the window stays open with the message.
        if (!any)
            return rifiuta(QStringLiteral("Inserire i dati."), QStringLiteral("Alert"));
        if (!chiudendo_)
            EsciSenzaSalvare();
    });
}

// The place as it stands in the boxes, the counterpart of comuneAperto().
core::Comune frmModComuni::scritto() const
{
    return {txtSigla_Paese->text(), txtSigla_Regione->text(), txtSigla_Provincia->text(), txtNome_Comune->text(),
            txtCap->text()};
}

// Checks the rules, writes, and tells whether level n was really stored. The routine name changes
// with the level, so that an error is reported under the operation it belongs to.
bool frmModComuni::salvaLivello(int n)
{
    const QString name = routine(n == 0 ? "SalvaPaese" : n == 1 ? "SalvaRegione" : n == 2 ? "SalvaProvincia" : "SalvaComune");
    // Only the level the window was opened for can be an update; any other changed level is
    // inserted as a new place.
    const bool mod = Operazione() == QLatin1String("mod") && n == livello_;
    // The places' own rules, the same for every place stored.
    QString rifiuto;
    if (!guarded(name, [&] {
            const QLineEdit* names[] = {txtNome_Paese, txtNome_Regione, txtNome_Provincia, txtNome_Comune};
            // On an update the rules also get the place as opened, on an insertion nullopt, which
            // lets them tell the two cases apart.
            rifiuto = core::rifiutoLuogo(scritto(), n, names[n]->text(),
                                         mod ? std::optional<core::Comune>(comuneAperto()) : std::nullopt);
        }))
        return false;
    if (!rifiuto.isEmpty()) {
        ModDocumenti::MsgErrore(rifiuto);
        return false;
    }
    return guarded(name, [&] {
               if (!mod) {
                   scriviLivello(n, mod);
                   return;
               }
               // A change of a stored place reaches the windows that hold or
               // point at it or at a place below it (a code changed moves
               // them all).
               const core::RecordRef place = core::luogo(comuneAperto(), n);
               // The change is built on the old key, the one other windows still know the place
               // by. savedBy names this window as the one that makes it.
               core::DataChange change = core::DataChange::record(place.tabella, place.chiave, titoloSalvataggio());
               change.savedBy = this;
               core::runChange(change, [&] {
                   // The lambda returns true whenever the write did not throw; a failure travels
                   // as an exception to the guarded call around it.
                   scriviLivello(n, mod);
                   return true;
               });
           })
        && !cambiato_[n];
}

// Writes level n in one transaction, moving the places below and the settings with it, and only
// then updates the window's own key. An exception before the commit leaves both key and flag as
// they were, so the save can be repeated.
void frmModComuni::scriviLivello(int n, bool mod)
{
    const QString paese = txtSigla_Paese->text();
    const QString regione = txtSigla_Regione->text();
    const QString provincia = txtSigla_Provincia->text();
    // The key as opened and as it is written, for the settings' default place.
    const core::ChiaveLuogo prima = chiaveAperta(n);
    const core::ChiaveLuogo dopo =
        core::ChiaveLuogo{paese, regione, provincia, txtNome_Comune->text()}.mid(0, n + 1);
    // Names the places below and the settings as well as the level's table, since a changed code
    // reaches them too.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Salva luogo"), {QStringLiteral("PAESE"), QStringLiteral("REGIONE"), QStringLiteral("PROVINCIA"),
                                        QStringLiteral("COMUNE"), QStringLiteral("IMPOSTAZIONI")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    if (n == 3) {
        // The order is that of the nine columns in the UPDATE below; the key values for its
        // condition are appended after them.
        const std::vector<vb::Variant> values{paese,
                                              regione,
                                              provincia,
                                              txtNome_Comune->text(),
                                              txtCap->text(),
                                              cckCapoluogoProvincia->isChecked(),
                                              cckCapoluogoRegione->isChecked(),
                                              cckCapitale->isChecked(),
                                              cckCittaStato->isChecked()};
        if (mod) {
            // The row opened, by its whole key: another row of the same name
            // and postal code stays as it is.
            std::vector<vb::Variant> all = values;
            for (vb::Variant& value : core::valoriChiave(comuneAperto()))
                all.push_back(std::move(value));
            long affected = 0;
            esegui(QStringLiteral("UPDATE COMUNE SET ID_PAESE=?, ID_REGIONE=?, ID_PROVINCIA=?, NOME=?, CAP=?, "
                                  "CAPOLUOGOPROVINCIA=?, CAPOLUOGOREGIONE=?, CAPITALE=?, CITTASTATO=?")
                       + core::condizioneComune(),
                   all, &affected);
            // No row hit means the municipality is no longer there under the key opened. Raising
            // leaves before the commit and keeps the flag up.
            if (affected == 0)
                vb::raise(vb::ErrNo::NoCurrentRecord);
        } else {
            core::inserisciLuogo(scritto(), 3, QString(),
                                 core::SegniComune{cckCapoluogoProvincia->isChecked(), cckCapoluogoRegione->isChecked(),
                                                   cckCapitale->isChecked(), cckCittaStato->isChecked()});
        }
    } else {
        const QLineEdit* names[] = {txtNome_Paese, txtNome_Regione, txtNome_Provincia};
        const QString codes[] = {paese, regione, provincia};
        const QString table = QLatin1String(Tabelle[n]);
        const QString code = QLatin1String(Codici[n]);
        const QString nuovo = codes[n];
        const QString vecchio = mod ? sigle_[n] : QString();
        if (mod) {
            // Named by its parents' codes and its old code.
            std::vector<vb::Variant> values{nuovo, names[n]->text()};
            for (int i = 0; i < n; ++i)
                values.emplace_back(codes[i]);
            values.emplace_back(vecchio);
            long affected = 0;
            esegui(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + code + QStringLiteral("=?, NOME=?")
                       + chiave(n),
                   values, &affected);
            if (affected == 0)
                vb::raise(vb::ErrNo::NoCurrentRecord);
        } else {
            core::inserisciLuogo(scritto(), n, names[n]->text());
        }
        // The places below follow a changed code.
        if (!vecchio.isEmpty() && vecchio != nuovo) {
            // Every table below carries the codes of its ancestors, so one UPDATE per table is
            // enough, with the condition of level n. For a region this changes ID_REGIONE in
            // PROVINCIA and in COMUNE; for a province, ID_PROVINCIA in COMUNE alone.
            for (int below = n + 1; below < 4; ++below) {
                std::vector<vb::Variant> values{nuovo};
                for (int i = 0; i < n; ++i)
                    values.emplace_back(codes[i]);
                values.emplace_back(vecchio);
                esegui(QStringLiteral("UPDATE ") + QLatin1String(Tabelle[below]) + QStringLiteral(" SET ") + code
                           + QStringLiteral("=?") + chiave(n),
                       values);
            }
        }
    }
    // The settings that named the place changed follow it in the same
    // transaction, whatever the level.
    if (mod)
        core::seguiChiaveCambiata(prima, dopo);
    // What follows changes memory and tells others, so it waits until the new key is stored for
    // good.
    transaction.commit();
    // An operation that asked for this save names the place by its new key.
    if (mod)
        core::recordRekeyed(core::luogo(comuneAperto(), n),
                            core::luogo(core::Comune{paese, regione, provincia, txtNome_Comune->text(), txtCap->text()}, n));
    if (n == 3) {
        // From here the stored key is the one just written, so a further save in the same window
        // finds the row.
        nomeComune_ = txtNome_Comune->text();
        capComune_ = txtCap->text();
    } else {
        sigle_[n] = dopo[n];
    }
    cambiato_[n] = false;
    if (!cambiato_[0] && !cambiato_[1] && !cambiato_[2] && !cambiato_[3])
        azzeraModificato();
    // sigle_[n] already holds the new code, so receivers can select the place under its present
    // key.
    emit ModComuni(n == 3 ? txtNome_Comune->text() : sigle_[n], QLatin1String(Refill[n]));
}

// Adds one piece for each changed level. With only the province changed, to code "MI" and name
// "MILANO", it reads "Salvare la Provincia sigla MI nome MILANO?".
QString frmModComuni::domandaSalvataggio() const
{
    QString text = QStringLiteral("Salvare");
    const std::pair<const char*, std::pair<QLineEdit*, QLineEdit*>> levels[] = {
        {" il Paese", {txtSigla_Paese, txtNome_Paese}},
        {" la Regione", {txtSigla_Regione, txtNome_Regione}},
        {" la Provincia", {txtSigla_Provincia, txtNome_Provincia}}};
    for (int n = 0; n < 3; ++n)
        if (cambiato_[n])
            text += QLatin1String(levels[n].first) + QStringLiteral(" sigla ") + levels[n].second.first->text()
                    + QStringLiteral(" nome ") + levels[n].second.second->text();
    if (cambiato_[3])
        text += QStringLiteral(" il Comune") + QStringLiteral(" nome ") + txtNome_Comune->text() + QStringLiteral(" cap ")
                + txtCap->text();
    return text + QLatin1Char('?');
}

QString frmModComuni::titoloSalvataggio() const
{
    return QStringLiteral("Salva dati");
}

// chiudendo_ is up just while the base class handles the event, so that a save or a missing place
// met on the way does not close the window again. It is lowered afterwards because a close can be
// refused and the window then goes on working.
void frmModComuni::closeEvent(QCloseEvent* event)
{
    chiudendo_ = true;
    FinestraScheda::closeEvent(event);
    chiudendo_ = false;
}
