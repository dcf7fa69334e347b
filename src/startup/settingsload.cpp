#include "startup/settingsload.h"

#include "core/databasechecks.h"
#include "core/datachanges.h"
#include "core/defaultrate.h"
#include "core/errorreport.h"
#include "core/globals.h"
#include "core/messageboxes.h"
#include "core/settingrules.h"
#include "core/inifile.h"
#include "core/numberingsetup.h"
#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>

using core::guarded;
using core::skipFailure;

namespace {

// Runs one statement of the load. A field the table lacks only makes the
// backup clean-up unavailable and the load goes on with the next statement;
// any other failure ends the load.
void step(const std::function<void()>& statement)
{
    core::answering({vb::ErrNo::ItemNotFound}, statement, [](const vb::Error&) {
        ModGlobali::PULIZIABCK = false;
        ModGlobali::NBCK = -1;
    });
}

// One text or Yes/No column of the settings row and its global.
struct TextSetting {
    const char* field;
    QString* global;
    const char* byDefault;
};

struct YesNoSetting {
    const char* field;
    bool* global;
    bool byDefault;
};

// The row's columns in the order they are read and written.
const TextSetting PlaceAndRate[] = {
    {"PAESE", &ModGlobali::PAESE, "I"},
    {"REGIONE", &ModGlobali::REGIONE, "LA"},
    {"PROVINCIA", &ModGlobali::PROVINCIA, "RM"},
    {"COMUNE", &ModGlobali::COMUNE, "ROMA"},
    {"IVA", &ModGlobali::IVA, "22%"},   // Italy's ordinary rate
};

const YesNoSetting Checks[] = {
    {"SCONTO_CLIENTE", &ModGlobali::SCONTO_CLIENTE, false},
    {"MODPAG_CLIENTE", &ModGlobali::MODPAG_CLIENTE, false},
    {"NO_LOGIN", &ModGlobali::NO_LOGIN, true},
    {"STM_TESTO_LOGO", &ModGlobali::STM_TESTO_LOGO, false},
    {"CTR_PIVA", &ModGlobali::CTR_PIVA, true},
    {"CTR_COD_FISC", &ModGlobali::CTR_COD_FISC, true},
    {"VIS_SCADENZARIO", &ModGlobali::VIS_SCADENZARIO, false},
};

const TextSetting Schedule = {"PERIODO_SCADENZARIO", &ModGlobali::PERIODO_SCADENZARIO, "m"};

const YesNoSetting PlaceLookups[] = {
    {"TROVA_DATI_COMUNE", &ModGlobali::TROVA_DATI_COMUNE, true},
    {"APRI_GEST_COMUNI", &ModGlobali::APRI_GEST_COMUNI, true},
};

const TextSetting PrintPlace = {"STM_COMUNE", &ModGlobali::STM_COMUNE, "Roma"};

const YesNoSetting Placement = {"SALVA_IMPO_FORM", &ModGlobali::SALVA_IMPO_FORM, true};

// The automatic-backup flags have no global: written only with a new row.
const YesNoSetting AutomaticBackup[] = {
    {"CREA_BCK_AUTO", nullptr, false},
    {"UNO_AL_GIORNO", nullptr, true},
    {"APERTURA", nullptr, true},
};

const YesNoSetting CleanUp = {"PULIZIABCK", &ModGlobali::PULIZIABCK, true};
constexpr long DefaultCopiesKept = core::DefaultKeptCopies;

// The settings of the row being read that could not be read and took their
// default; the user is told of them together, once the row is read.
QStringList unreadable;

ado::Field fieldOf(ado::Recordset& rs, const char* name)
{
    return rs.fields(QString::fromLatin1(name));
}

void setDefaultGlobals()
{
    for (const auto& setting : PlaceAndRate)
        *setting.global = QString::fromUtf8(setting.byDefault);
    for (const auto& setting : Checks)
        *setting.global = setting.byDefault;
    *Schedule.global = QString::fromUtf8(Schedule.byDefault);
    for (const auto& setting : PlaceLookups)
        *setting.global = setting.byDefault;
    *PrintPlace.global = QString::fromUtf8(PrintPlace.byDefault);
    ModGlobali::DirFileAllegati.clear();
    ModGlobali::DirFileOrig.clear();
    *Placement.global = Placement.byDefault;
    *CleanUp.global = CleanUp.byDefault;
    ModGlobali::NBCK = DefaultCopiesKept;
}

void writeText(ado::Recordset& rs, const TextSetting& setting)
{
    step([&] { fieldOf(rs, setting.field).setValue(vb::Variant(*setting.global)); });
}

void writeYesNo(ado::Recordset& rs, const YesNoSetting& setting)
{
    const bool value = setting.global ? *setting.global : setting.byDefault;
    step([&] { fieldOf(rs, setting.field).setValue(vb::Variant(value)); });
}

// An empty settings table: the defaults into the globals and a new row.
void createSettingsRow(ado::Recordset& rs)
{
    const core::RunningChange running(
        core::DataChange::writes(QStringLiteral("Impostazioni"), {QStringLiteral("IMPOSTAZIONI")}));
    setDefaultGlobals();
    rs.addNew();
    for (const auto& setting : PlaceAndRate)
        writeText(rs, setting);
    for (const auto& setting : Checks)
        writeYesNo(rs, setting);
    writeText(rs, Schedule);
    for (const auto& setting : PlaceLookups)
        writeYesNo(rs, setting);
    writeText(rs, PrintPlace);
    writeYesNo(rs, Placement);
    for (const auto& setting : AutomaticBackup)
        writeYesNo(rs, setting);
    writeYesNo(rs, CleanUp);
    step([&] { rs.fields(QStringLiteral("NBCK")).setValue(vb::Variant(std::int32_t(ModGlobali::NBCK))); });
    rs.update();
}

// A text column's value; nothing when it holds none (a Null) or no text.
std::optional<QString> storedText(ado::Recordset& rs, const char* field)
{
    const vb::Variant value = fieldOf(rs, field).value();
    if (!value.isString() && !value.isNumericType())
        return std::nullopt;
    return value.toString();
}

// A text setting stored without a value takes its default, like any setting
// that cannot be read, and is named to the user with the others.
void readText(ado::Recordset& rs, const TextSetting& setting)
{
    step([&] {
        const std::optional<QString> stored = storedText(rs, setting.field);
        *setting.global = stored.value_or(QString::fromUtf8(setting.byDefault));
        if (!stored)
            unreadable << QString::fromLatin1(setting.field);
    });
}

// The Yes/No settings of the row being read, as stored: every such column
// the table has is read in one statement on the program's connection the
// first time one of them is needed, by the column's name in upper case.
std::optional<QHash<QString, std::optional<bool>>> storedYesNo;

std::optional<bool> storedYesNoOf(ado::Recordset& rs, const char* field)
{
    if (!storedYesNo) {
        QStringList present;
        for (int i = 0; i < rs.fieldCount(); ++i)
            present << rs.fields(i).name().toUpper();
        QStringList columns;
        const auto ask = [&](const YesNoSetting& setting) {
            const QString column = QString::fromLatin1(setting.field);
            if (present.contains(column) && !columns.contains(column))
                columns << column;
        };
        for (const auto& setting : Checks)
            ask(setting);
        for (const auto& setting : PlaceLookups)
            ask(setting);
        ask(Placement);
        for (const auto& setting : AutomaticBackup)
            ask(setting);
        ask(CleanUp);
        const std::vector<std::optional<bool>> read = core::storedYesNoSettings(ModGlobali::Connessione, columns);
        QHash<QString, std::optional<bool>> byColumn;
        for (qsizetype i = 0; i < columns.size(); ++i)
            byColumn.insert(columns[i], read[std::size_t(i)]);
        storedYesNo = std::move(byColumn);
    }
    return storedYesNo->value(QString::fromLatin1(field).toUpper());
}

// A Yes/No setting read by its rule (core::readYesNoSetting) from what the
// column holds: a text no conversion reads as Yes or No takes the default and
// is named to the user. The automatic-backup flags, which have no global, are
// only checked here; the automatic copy reads them by the same rule.
void readYesNo(ado::Recordset& rs, const YesNoSetting& setting)
{
    step([&] {
        fieldOf(rs, setting.field);   // a column the table lacks is skipped
        const std::optional<bool> value = storedYesNoOf(rs, setting.field);
        if (setting.global)
            *setting.global = value.value_or(setting.byDefault);
        if (!value)
            unreadable << QString::fromLatin1(setting.field);
    });
}

// The schedule's period, read by the rule it is saved by.
void readSchedulePeriod(ado::Recordset& rs)
{
    step([&] {
        const std::optional<QString> stored = storedText(rs, Schedule.field);
        if (stored && core::readSchedulePeriod(*stored)) {
            *Schedule.global = *stored;
        } else {
            *Schedule.global = core::DefaultSchedulePeriod;
            unreadable << core::schedulePeriodRule().name;
        }
    });
}

// The number of copies the clean-up keeps, read by the rule it is saved by.
void readKeptCopies(ado::Recordset& rs)
{
    step([&] {
        const vb::Variant value = rs.fields(QStringLiteral("NBCK")).value();
        const std::optional<long> copies =
            value.isNumericType() || value.isString() ? core::readKeptCopies(value.toString()) : std::nullopt;
        ModGlobali::NBCK = copies.value_or(DefaultCopiesKept);
        if (!copies)
            unreadable << core::keptCopiesRule().name;
    });
}

// An attachments folder of the INI section "File allegati", read by the rule
// it is saved by (core::readFolderSetting): a path that is no full path takes
// the default, no folder, and is named to the user.
void readFolder(const QString& iniFile, const QString& key, QString& global, const QString& name)
{
    step([&] {
        const std::optional<QString> folder =
            core::readFolderSetting(IniFileModule::GetIniValue(QStringLiteral("File allegati"), key, iniFile));
        global = folder.value_or(QString());
        if (!folder)
            unreadable << name;
    });
}

// One message for every setting that took its default: never an error box,
// and the program goes on with the defaults.
void tellUnreadable()
{
    if (unreadable.isEmpty())
        return;
    const QString names = unreadable.join(QStringLiteral(", "));
    unreadable.clear();
    ModDocumenti::MsgErrore(QStringLiteral("Alcune impostazioni salvate non sono leggibili e valgono il loro "
                                           "valore predefinito: ")
                                + names + QLatin1Char('.'),
                            QStringLiteral("Impostazioni"));
}

// A default VAT rate that names no stored rate is said once, here: new
// lines then take no rate, never another one in its place. An empty one
// means no default rate and is not told.
void tellDefaultRateMissing()
{
    if (ModGlobali::IVA.isEmpty() || core::aliquotaPredefinitaPresente())
        return;
    ModDocumenti::MsgErrore(core::avvisoAliquotaPredefinitaMancante(ModGlobali::IVA), QStringLiteral("Impostazioni"));
}

void readSettingsRow(ado::Recordset& rs)
{
    storedYesNo.reset();
    for (const auto& setting : PlaceAndRate)
        readText(rs, setting);
    for (const auto& setting : Checks)
        readYesNo(rs, setting);
    readSchedulePeriod(rs);
    for (const auto& setting : PlaceLookups)
        readYesNo(rs, setting);
    readText(rs, PrintPlace);
    const QString iniFile = ModIni::NomeFileIni();
    readFolder(iniFile, QStringLiteral("orig"), ModGlobali::DirFileOrig, QStringLiteral("Directory di origine file"));
    readFolder(iniFile, QStringLiteral("dir"), ModGlobali::DirFileAllegati,
               QStringLiteral("Directory di salvataggio dei file allegati"));
    readYesNo(rs, Placement);
    for (const auto& setting : AutomaticBackup)
        readYesNo(rs, setting);
    readYesNo(rs, CleanUp);
    readKeptCopies(rs);
}

void readNumberingYears(ado::Recordset& rs)
{
    ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT MIN(ANNO) AS ANNOMIN, MAX(ANNO) AS ANNOMAX FROM NUMERAZIONE"));
    // A database that may not be written gets no year at opening: without
    // any, the years are the current one's, as the opening would make it.
    const auto year = [&](const char* field) {
        const vb::Variant value = rs.fields(QLatin1String(field)).value();
        return value.isNull() ? long(vb::Year(vb::Today())) : value.toLong();
    };
    ModGlobali::ANNOMIN = year("ANNOMIN");
    ModGlobali::ANNOMAX = year("ANNOMAX");
}

} // namespace

namespace ModApertura {

void CaricaGlobali()
{
    ado::Recordset rs;
    guarded(QStringLiteral("ModApertura_CaricaGlobali"), [&] {
        ModDocumenti::ApriQuery(rs, QStringLiteral("SELECT* FROM IMPOSTAZIONI"));
        unreadable.clear();
        // A database the program may not write (a read-only file, a backup
        // copy opened only to view it) is never written at opening: without
        // a row it is worked with the defaults, held in memory.
        if (rs.recordCount() < 1 && ModIni::DatabaseSolaLettura())
            setDefaultGlobals();
        else if (rs.recordCount() < 1)
            createSettingsRow(rs);
        else
            readSettingsRow(rs);
        tellUnreadable();
        tellDefaultRateMissing();
        readNumberingYears(rs);
        // The level is 0 only before the first load after the start: nobody
        // has logged in. A database that may only be looked at (outdated,
        // read-only, a copy opened to view it) gives every right it allows.
        if (ModGlobali::LivelloUtente == 0) {
            ModGlobali::LoginUtente.clear();
            ModGlobali::LivelloUtente = ModIni::DatabaseNonAggiornato() || ModIni::DatabaseSolaLettura() ? 1 : 3;
        }
    });
    skipFailure([&] { rs.close(); });
}

void PreparaDatabase()
{
    if (!ModIni::DatabaseSolaLettura())
        ModDatabase();
    CaricaGlobali();
}

} // namespace ModApertura
