// The print-option records as the print dialog fills them from its boxes,
// turned into each report's selection, which is prepared and run on a
// database of the program's own tables holding a few rows with awkward
// texts. Input: a text of choice bytes (kinds, directions, ticks, periods),
// then the typed texts up to NULs. Whatever was typed, a selection either
// refuses it before any query or prepares and runs: the typed texts reach
// it only as bound values.
#include "fuzzinput.h"

#include "core/globals.h"
#include "core/programconnection.h"
#include "core/query.h"
#include "platform/ado/recordset.h"
#include "platform/jet/dialect.h"
#include "platform/vb/error.h"
#include "reports/archiveselection.h"
#include "reports/clientselection.h"
#include "reports/documentselection.h"
#include "reports/paymentselection.h"
#include "reports/registryselection.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <sqlite3.h>

namespace {

constexpr const char* Rows = R"(
INSERT INTO ANAGRAFICA (ANA_ID, ALIAS, TIPO, RAGIONE_SOCIALE, ISCLIENTE, ISFORNITORE, MODPAG_ID)
    VALUES (1, 'ROSSI'' ORDER BY 1', 0, '100% _[*]', -1, 0, 1), (2, 'bianchi', 1, NULL, 7, -1, NULL);
INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT, ANA_ID, ALIAS, V_ALIAS)
    VALUES (1, 'F', 1, '001', 2024, '2024-03-07', 0, 100, 1, 'ROSSI'' ORDER BY 1', '%'),
           (2, 'P', 2, '*', 2024, '2024-12-31 10:30:00', 0, -5.5, 2, 'bianchi', NULL),
           (3, 'R', 3, '001', 9999, '9999-12-31', 0, 1e300, 2, 'bianchi', NULL);
INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA)
    VALUES (1, 1, 'A'' OR 1=1 --', 'riga', 2, 10, 20, 22), (3, 1, '_', NULL, -1, 1e10, -1e10, 0);
INSERT INTO DOC_ENTRATA (FATT_ID, TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, TOT_FATT, ANA_ID, ALIAS)
    VALUES (1, 'F', 'A/1'' --', '001', 2024, '2024-05-01', 50, 2, 'bianchi');
INSERT INTO PAGAMENTI (FATT_ID, MOV_CASSA, DATA_SCAD, IMPORTO_SCAD, TIPO_DESCR, PAGATO, DATA_PAG, MEZ_PAG)
    VALUES (1, 'E', '2024-04-30', 100, 'Rata', -1, '2024-05-02', 'Bonifico'' ORDER BY'),
           (1, 'U', '1899-12-30', 50, '**Tutti**', 0, NULL, NULL);
INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, CATEGORIA, DESCRIZIONE, PREZZO, IVA)
    VALUES ('A'' OR 1=1 --', 0, 'M', 'articolo', 10, 22), ('B', 2, NULL, 'libera', NULL, NULL);
)";

// The program's connection on a copy of the empty database with the rows
// above, made once for the whole run: the selections only read.
void openDatabase()
{
    static QTemporaryDir dir;
    static bool open = false;
    if (open)
        return;
    open = true;
    const QString path = dir.filePath(QStringLiteral("fuzz.mdb"));
    QFile::copy(QStringLiteral(LORVO_RESOURCE_DIR "/dbstruttura"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    jet::prepareConnection(db);
    char* error = nullptr;
    sqlite3_exec(db, Rows, nullptr, nullptr, &error);
    FUZZ_REQUIRE(error == nullptr);
    sqlite3_close(db);
    ModIni::PathDb = path;
    core::openProgramConnection();
    // Closed at the end of the run as the program closes it, before the
    // dialect's own records of its connections go.
    std::atexit([] { core::closeProgramConnection(); });
}

// Runs the selection and reads a few rows of every column.
void run(const core::BoundQuery& query)
{
    try {
        ado::Recordset rs = core::queryBound(query);
        for (int row = 0; row < 20 && !rs.eof(); ++row, rs.moveNext())
            for (int c = 0; c < rs.fieldCount(); ++c)
                (void)rs.fields(c).value();
    } catch (const vb::Error& error) {
        fprintf(stderr, "%s\n%s\n", qPrintable(query.sql), qPrintable(error.description));
        FUZZ_REQUIRE(!"a selection failed to run");
    }
}

// The choice bytes, read in turn; 0 once they are used up.
class Choices {
public:
    explicit Choices(QByteArray bytes) : bytes_(std::move(bytes)) {}
    int next(int kinds) { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) % kinds : 0; }
    bool tick() { return next(2) == 1; }
    // A day from the years a shop uses and from the ends of the calendar.
    vb::Date day()
    {
        static const int years[] = {100, 1899, 1999, 2024, 2025, 9999};
        return vb::DateSerial(years[next(6)], 1 + next(12), 1 + next(31));
    }
    int period() { return next(4) - 1; }

private:
    QByteArray bytes_;
    qsizetype at_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    openDatabase();
    FuzzInput input(data, size);
    Choices choice(input.nextBytes());
    QStringList typed;
    for (int i = 0; i < 12; ++i)
        typed << input.nextText();
    const auto text = [&](int i) { return typed[i] == QLatin1String("T") ? kTutti : typed[i]; };

    TypeStampaDoc doc;
    doc.Mov = choice.next(2);
    doc.Doc = choice.next(7);
    doc.SetData = choice.period();
    doc.Dal = choice.day();
    doc.Al = choice.day();
    doc.Conto_ID = text(0);
    doc.Fatt_Num = text(1);
    doc.Ana_ID = choice.next(3);
    doc.Alias = text(2);
    doc.V_Ana_ID = choice.next(3);
    doc.V_Alias = text(3);
    const DocumentSelection documents = ModStampaDoc::CreaStringaSelezioneDoc(doc);
    run({documents.sql, documents.values});

    TypeStampaClienti clienti;
    clienti.Modalita = choice.next(6);
    clienti.Mov = choice.next(2);
    clienti.Fattura = choice.tick();
    clienti.NotaCredito = choice.tick();
    clienti.Preventivo = choice.tick();
    clienti.Ricevuta = choice.tick();
    clienti.DDT = choice.tick();
    clienti.Ordine = choice.tick();
    clienti.Conto_ID = text(0);
    clienti.SetData = choice.period();
    clienti.Dal = choice.day();
    clienti.Al = choice.day();
    clienti.Ana_ID = choice.next(3);
    clienti.Alias = text(2);
    if (const auto query = ModStampaClienti::CreaStringaSelezioneClienti(clienti))
        run(*query);

    TypeStampaPag pag;
    pag.Mov = choice.next(2);
    pag.Fattura = choice.tick();
    pag.Ricevuta = choice.tick();
    pag.Conto_ID = text(0);
    pag.Fatt_Num = text(1);
    pag.SetData = choice.period();
    pag.Dal = choice.day();
    pag.Al = choice.day();
    pag.DataScad = choice.tick();
    pag.SetDataScad = choice.period();
    pag.ScadDal = choice.day();
    pag.ScadAl = choice.day();
    pag.TipoScad = text(4);
    pag.DataPag = choice.tick();
    pag.SetDataPag = choice.period();
    pag.PagDal = choice.day();
    pag.PagAl = choice.day();
    pag.StatoPag = choice.next(9);
    pag.MezPag = text(5);
    pag.Ana_ID = choice.next(3);
    pag.Alias = text(2);
    run(ModStampaPag::CreaStringaSelezionePag(pag));

    TypeStampaAnag anag;
    anag.Modalita = 2 + choice.next(4);
    anag.Ana_ID = choice.next(3);
    anag.Alias = text(2);
    anag.Cliente = choice.tick();
    anag.Fornitore = choice.tick();
    anag.Altro = choice.tick();
    anag.Personale = choice.tick();
    anag.Vettore = choice.tick();
    anag.ModPag_ID = text(6);
    anag.Tipo = text(4);
    if (const auto query = ModStampaAnag::CreaStringaSelezioneAnag(anag))
        run(*query);
    run(ModStampaAnag::CreaStringaSelezioneRubr(anag));

    TypeStampaArc arc;
    arc.Modalita = choice.next(3);
    arc.Merce = choice.tick();
    arc.Servizio = choice.tick();
    arc.Iva = text(7);
    arc.PrezzoDa = text(8);
    arc.PrezzoA = text(9);
    arc.QtaFattDa = text(8);
    arc.QtaFattA = text(9);
    arc.FattNettoDa = text(10);
    arc.FattNettoA = text(11);
    arc.FattLordoDa = text(10);
    arc.FattLordoA = text(11);
    const ModStampaArc::ArticleFilterReading articles = ModStampaArc::readArticleFilter(arc);
    if (articles.refusal.isEmpty())
        run(ModStampaArc::CreaStringaArc(arc.Modalita == 2 ? 2 : 0, arc, articles.filter));
    const ModStampaArc::TurnoverFilterReading turnover = ModStampaArc::readTurnoverFilter(arc);
    if (turnover.refusal.isEmpty())
        run(ModStampaArc::CreaStringaArcFatt(turnover.filter));
    return 0;
}
