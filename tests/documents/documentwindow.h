#pragma once

// A document window on a fresh database, opened the way the main window
// opens it, with today fixed and the boxes answered by the scripted ui.

#include "core/globals.h"
#include "core/workingmode.h"
#include "documents/FrmDocumento.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "core/numberingsetup.h"
#include "support/databasesandbox.h"
#include "support/documentlines.h"

#include <QLineEdit>
#include <QPointer>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// A line editor that only records what its document window sets on it.
class RecordingLineEditor : public documents::LineEditor {
public:
    QWidget* form() override { return &window_; }
    void setNriga(long nriga) override { this->nriga = nriga; }
    long Nriga() const override { return nriga; }
    void setIDanag(long idAnag) override { this->idAnag = idAnag; }
    void setIDdoc(long idDoc) override { this->idDoc = idDoc; }
    void setRecordsetDett(const documents::LineSet& lines) override { loaded = lines.state() == ado::adStateOpen; }
    void mostraNumeroDocumento() override {}
    bool settleLine() override { return true; }

    long nriga = 0;
    long idAnag = 0;
    long idDoc = -1;
    bool loaded = false;

private:
    QWidget window_;
};

class DocumentWindowTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        databaseFile = makeDatabase(QStringLiteral("prova.mdb"));
        openDatabase(databaseFile);
        vb::setClock([] { return QDateTime(QDate(2011, 3, 12), QTime(10, 0)); });
        ModGlobali::LivelloUtente = 2;
        ModGlobali::MODPAG_CLIENTE = false;
        ModGlobali::STM_COMUNE = QStringLiteral("Pisa");
        ModGlobali::SALVA_IMPO_FORM = false;
    }

    void TearDown() override
    {
        for (const QPointer<FrmDocumento>& window : windows_)
            delete window.data();
        windows_.clear();
        vb::setClock({});
        ModGlobali::LivelloUtente = 0;
        ModGlobali::OperazioneCorrente.clear();
        ModGlobali::STM_COMUNE.clear();
        DatabaseSandbox::TearDown();
    }

    // Accounts and counters for a year.
    static void makeYear(long anno)
    {
        ModApertura::InsertConti(anno);
        ModApertura::InsertNuovoAnnoNumerazione(anno);
    }

    // A window as the main window opens it: mode, type, account, id, tag.
    FrmDocumento& open(const QString& tipo, long fattId = 0, const QString& conto = QStringLiteral("001"))
    {
        ModGlobali::OperazioneCorrente = fattId >= 1 ? QStringLiteral("mod") : QStringLiteral("ins");
        auto* window = new FrmDocumento;
        windows_ << window;
        window->setTipoDoc(tipo);
        window->setContoDoc(conto);
        window->setIDdoc(fattId);
        Forms::setTag(window, QStringLiteral("FrmDocumento_%1_%2_%3").arg(fattId).arg(tipo, conto));
        return *window;
    }

    // A line written into the document's set as the line editor writes it.
    static void addLine(FrmDocumento& window, const QString& description, double importo, double iva,
                        double quantita = 1.0)
    {
        RecordingLineEditor editor;
        window.ApriDett(editor, QStringLiteral("ins"));
        testlines::append(window, description, importo, iva, quantita);
        testlines::handBack(window);
    }

    static void setDate(FrmDocumento& window, int year, int month, int day)
    {
        window.DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(year, month, day)));
    }

    // A saved document written straight into the table.
    static long insertDocument(const QString& tipo, long numero, const QString& date, bool trashed = false,
                               const QString& conto = QStringLiteral("001"))
    {
        execute(QStringLiteral("INSERT INTO FATTURE (TIPO, FATT_NUM, CONTO_ID, ANNO, DATA_FATT, ELIMINATO, TOT_FATT) "
                               "VALUES ('%1', %2, '%3', %4, '%5', %6, 0)")
                    .arg(tipo)
                    .arg(numero)
                    .arg(conto)
                    .arg(date.left(4))
                    .arg(date)
                    .arg(trashed ? -1 : 0));
        return programRows(QStringLiteral("SELECT MAX(FATT_ID) FROM FATTURE")).value(0).toLong();
    }

    // Every row of every table of the database file, for before-and-after comparisons.
    QString dump() const
    {
        QString all;
        const QStringList tables = rowsOf(databaseFile, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
                                       .split(QLatin1Char(';'));
        for (const QString& table : tables)
            all += table + QLatin1Char('=') + rowsOf(databaseFile, QStringLiteral("SELECT * FROM ") + table) + QLatin1Char('\n');
        return all;
    }

    static QString value(const QString& sql) { return programRows(sql).value(0); }

    QString databaseFile;

private:
    QList<QPointer<FrmDocumento>> windows_;
};
