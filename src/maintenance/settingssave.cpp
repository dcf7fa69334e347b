#include "maintenance/settingssave.h"

#include "core/datachanges.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/inifile.h"
#include "core/messageboxes.h"
#include "core/placerows.h"
#include "core/query.h"
#include "core/settingrules.h"
#include "core/sqlliterals.h"
#include "core/transactionscope.h"
#include "maintenance/backup.h"
#include "platform/ado/recordset.h"
#include "platform/ui/ui.h"
#include "platform/vb/variant.h"

#include <QFileInfo>

namespace maintenance {

namespace {

void copyToGlobals(const Settings& s)
{
    ModGlobali::NO_LOGIN = s.noLogin;
    ModGlobali::VIS_SCADENZARIO = s.visScadenzario;
    if (s.periodo)
        ModGlobali::PERIODO_SCADENZARIO = *s.periodo;
    ModGlobali::IVA = s.iva;
    ModGlobali::MODPAG_CLIENTE = s.modpagCliente;
    ModGlobali::SCONTO_CLIENTE = s.scontoCliente;
    ModGlobali::STM_TESTO_LOGO = s.stmTestoLogo;
    ModGlobali::PAESE = s.paese;
    ModGlobali::REGIONE = s.regione;
    ModGlobali::PROVINCIA = s.provincia;
    ModGlobali::COMUNE = s.comune;
    ModGlobali::TROVA_DATI_COMUNE = s.trovaDatiComune;
    ModGlobali::APRI_GEST_COMUNI = s.apriGestComuni;
    ModGlobali::STM_COMUNE = s.stmComune;
    ModGlobali::CTR_PIVA = s.ctrPiva;
    ModGlobali::CTR_COD_FISC = s.ctrCodFisc;
    ModGlobali::DirFileAllegati = s.dirFileAllegati;
    ModGlobali::DirFileOrig = s.dirFileOrig;
    ModGlobali::SALVA_IMPO_FORM = s.salvaImpoForm;
}

void set(ado::Recordset& rs, const char* field, const vb::Variant& value)
{
    rs.fields(QString::fromLatin1(field)).setValue(value);
}

// The settings row as s holds it; a period not chosen keeps the one in use.
void writeRow(ado::Recordset& rs, const Settings& s)
{
    set(rs, "NO_LOGIN", s.noLogin);
    set(rs, "VIS_SCADENZARIO", s.visScadenzario);
    set(rs, "PERIODO_SCADENZARIO", s.periodo.value_or(ModGlobali::PERIODO_SCADENZARIO));
    set(rs, "IVA", s.iva);
    set(rs, "MODPAG_CLIENTE", s.modpagCliente);
    set(rs, "SCONTO_CLIENTE", s.scontoCliente);
    set(rs, "STM_TESTO_LOGO", s.stmTestoLogo);
    set(rs, "PAESE", s.paese);
    set(rs, "REGIONE", s.regione);
    set(rs, "PROVINCIA", s.provincia);
    set(rs, "COMUNE", s.comune);
    set(rs, "TROVA_DATI_COMUNE", s.trovaDatiComune);
    set(rs, "APRI_GEST_COMUNI", s.apriGestComuni);
    set(rs, "STM_COMUNE", s.stmComune);
    set(rs, "CTR_PIVA", s.ctrPiva);
    set(rs, "CTR_COD_FISC", s.ctrCodFisc);
    set(rs, "SALVA_IMPO_FORM", s.salvaImpoForm);
}

void writeAttachmentFolders()
{
    const QString iniFile = ModIni::NomeFileIni();
    const QString section = QStringLiteral("File allegati");
    IniFileModule::PutNewValueToINIFile(section, QStringLiteral("dir"), ModGlobali::DirFileAllegati, iniFile);
    IniFileModule::PutNewValueToINIFile(section, QStringLiteral("orig"), ModGlobali::DirFileOrig, iniFile);
}

// The row of table whose columns hold values; a failure to read counts as
// no row, unreported.
bool placeExists(const QString& table, const QStringList& columns, const std::vector<vb::Variant>& values)
{
    bool found = false;
    core::skipFailure([&] {
        found = !core::valueBound(QStringLiteral("SELECT TOP 1 ") + columns.first() + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ")
                                      + columns.join(QStringLiteral("=? AND ")) + QStringLiteral("=?"),
                                  values)
                     .isEmpty();
    });
    return found;
}

// Adds the row of table with its columns holding values and then NOME.
void insertPlace(const QString& table, const QStringList& columns, std::vector<vb::Variant> values, const QString& name)
{
    values.emplace_back(name);
    core::executeBound(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QStringLiteral(", "))
                           + QStringLiteral(", NOME) VALUES(?") + QStringLiteral(", ?").repeated(columns.size())
                           + QStringLiteral(")"),
                       values);
}

// A missing place row is added with the name the user gives; an empty answer
// (or a cancelled box) stops the check.
bool addWhenMissing(const QString& table, const QStringList& columns, const std::vector<vb::Variant>& values,
                    const QString& prompt, const QString& title)
{
    if (placeExists(table, columns, values))
        return true;
    const QString name = ModDocumenti::MsgInput(prompt, title, QString());
    if (name.isEmpty())
        return false;
    insertPlace(table, columns, values, name);
    return true;
}

// A directory listing of path finds it when a folder or file of that name
// exists; an empty path passes.
bool folderProbeFinds(const QString& path)
{
    return path.isEmpty() || QFileInfo::exists(path);
}

} // namespace

bool saveSettings(const Settings& shown)
{
    if (!maintenance::maintenanceAllowed())
        return false;
    // A period of days is stored as the start reads it back, or refused.
    Settings settings = shown;
    if (settings.periodo && !core::readSchedulePeriod(*settings.periodo)) {
        const std::optional<QString> days = core::storedSchedulePeriod(*settings.periodo);
        if (!days) {
            ModDocumenti::MsgErrore(core::readNumber(core::schedulePeriodRule(), *settings.periodo).refusal);
            return false;
        }
        settings.periodo = *days;
    }
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Impostazioni"), {QStringLiteral("IMPOSTAZIONI")}));
    ado::Recordset rs;
    ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT* FROM IMPOSTAZIONI"));
    writeRow(rs, settings);
    rs.update();
    rs.close();
    // The program takes the settings up only once the row is stored: a
    // failed write or a refused commit leaves it working with the settings
    // stored.
    core::afterCommit([settings] {
        copyToGlobals(settings);
        writeAttachmentFolders();
    });
    return true;
}

bool checkPlace(const Place& place)
{
    // The rows added go in together: a failure takes back those added before
    // it, a refusal keeps them.
    const core::RunningChange running(core::DataChange::writes(
        QStringLiteral("Impostazioni"),
        {QStringLiteral("PAESE"), QStringLiteral("REGIONE"), QStringLiteral("PROVINCIA"), QStringLiteral("COMUNE")}));
    core::TransactionScope transaction(ModGlobali::Connessione);
    const bool found = [&] {
        const QString& p = place.paese;
        const QString& r = place.regione;
        const QString& pr = place.provincia;
        const QString& c = place.comune;
        if (p.isEmpty() && r.isEmpty() && pr.isEmpty() && c.isEmpty())
            return true;
        const QStringList codes{QStringLiteral("ID_PAESE"), QStringLiteral("ID_REGIONE"), QStringLiteral("ID_PROVINCIA")};
        if (placeExists(QStringLiteral("COMUNE"), codes + QStringList{QStringLiteral("NOME")}, {p, r, pr, c}))
            return true;
        if (ModDocumenti::YesNO(QStringLiteral("Il comune inserito nei valori di default dell'anagrafica")
                                + QStringLiteral(" è inesistente. Inserirlo?"))
            != ui::vbYes)
            return false;
        if (p.isEmpty())
            return false;
        if (!addWhenMissing(QStringLiteral("PAESE"), codes.mid(0, 1), {p}, QStringLiteral("Inserire il nome del Paese"),
                            QStringLiteral("Inserisci Paese")))
            return false;
        if (!r.isEmpty()
            && !addWhenMissing(QStringLiteral("REGIONE"), codes.mid(0, 2), {p, r}, QStringLiteral("Inserire il nome della Regione"),
                               QStringLiteral("Inserisci Regione")))
            return false;
        if (!pr.isEmpty()
            && !addWhenMissing(QStringLiteral("PROVINCIA"), codes, {p, r, pr}, QStringLiteral("Inserire il nome della Provincia"),
                               QStringLiteral("Inserisci Provincia")))
            return false;
        if (c.isEmpty())
            return false;
        const QString cap =
            ModDocumenti::MsgInput(QStringLiteral("Inserire il cap del Comune"), QStringLiteral("Inserisci Comune"), QString());
        if (cap.isEmpty())
            return false;
        // Name and postal code already stored under other codes most likely
        // mean a slip in a code: the second row is added only on the user's word.
        if (const QList<core::Comune> stored = core::comuniConNomeECap(c, cap); !stored.isEmpty()) {
            const core::Comune& other = stored.front();
            if (ModDocumenti::YesNO(QStringLiteral("Il comune ") + c + QStringLiteral(" con cap ") + cap
                                    + QStringLiteral(" è già presente con Paese ") + other.paese
                                    + QStringLiteral(", Regione ") + other.regione + QStringLiteral(", Provincia ")
                                    + other.provincia + QStringLiteral(".\r\nInserirlo comunque?"))
                != ui::vbYes)
                return false;
        }
        core::executeBound(QStringLiteral("INSERT INTO COMUNE (ID_PAESE, ID_REGIONE, ID_PROVINCIA, NOME, CAP) VALUES(?, ?, ?, ?, ?)"),
                           std::vector<vb::Variant>{p, r, pr, c, cap});
        return true;
    }();
    transaction.commit();
    return found;
}

bool checkFolders(const QString& dirFileOrig, const QString& dirFileAllegati)
{
    if (!folderProbeFinds(dirFileOrig)) {
        ModDocumenti::MsgErrore(QStringLiteral("Directory di origine dei file allegati non valida."));
        return false;
    }
    if (!folderProbeFinds(dirFileAllegati)) {
        ModDocumenti::MsgErrore(QStringLiteral("Directory di salvataggio dei file allegati non valida."));
        return false;
    }
    return true;
}

} // namespace maintenance
