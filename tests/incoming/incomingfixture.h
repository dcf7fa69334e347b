#pragma once

// An incoming document window on a fresh database with accounts for 2011,
// a supplier with two addresses, today fixed and the boxes answered by the
// scripted ui; the windows are opened the way the main window opens them.

#include "core/globals.h"
#include "core/numberingsetup.h"
#include "core/workingmode.h"
#include "incoming/frmDocEntrata.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"
#include "support/databasesandbox.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class IncomingTest : public DatabaseSandbox {
protected:
    void SetUp() override
    {
        DatabaseSandbox::SetUp();
        databaseFile = makeDatabase(QStringLiteral("prova.mdb"));
        openDatabase(databaseFile);
        vb::setClock([] { return QDateTime(QDate(2011, 3, 12), QTime(10, 0)); });
        ModGlobali::LivelloUtente = 2;
        ModGlobali::SALVA_IMPO_FORM = false;
        ModGlobali::ANNOMIN = 2010;
        ModGlobali::ANNOMAX = 2011;
        for (long anno : {2010L, 2011L})
            ModApertura::InsertConti(anno);
    }

    void TearDown() override
    {
        for (const QPointer<frmDocEntrata>& window : windows_)
            delete window.data();
        windows_.clear();
        vb::setClock({});
        ModGlobali::LivelloUtente = 0;
        ModGlobali::ANNOMIN = 0;
        ModGlobali::ANNOMAX = 0;
        ModGlobali::OperazioneCorrente.clear();
        ModGlobali::DirFileAllegati.clear();
        DatabaseSandbox::TearDown();
    }

    // A window as the main window opens it: type, account, id, tag.
    frmDocEntrata& open(const QString& tipo, long fattId = 0, const QString& conto = QStringLiteral("001"))
    {
        auto* window = new frmDocEntrata;
        windows_ << window;
        window->setTipoDoc(tipo);
        window->setContoDoc(conto);
        window->setIDdoc(fattId);
        Forms::setTag(window, QStringLiteral("frmDocEntrata_%1_%2_%3").arg(fattId).arg(tipo, conto));
        return *window;
    }

    // A supplier with a billing address (kind 2) and a delivery one (kind 3);
    // returns its ANA_ID.
    static long addSupplier(const QString& alias, const QString& name, long modPag = 0)
    {
        execute(QStringLiteral("INSERT INTO ANAGRAFICA (ALIAS, RAGIONE_SOCIALE, PARTITA_IVA, ISFORNITORE, MODPAG_ID) "
                               "VALUES ('%1', '%2', '01234567890', -1, %3)")
                    .arg(alias, name, modPag > 0 ? QString::number(modPag) : QStringLiteral("NULL")));
        const long anaId = lastId(QStringLiteral("ANAGRAFICA"), QStringLiteral("ANA_ID"));
        addAddress(anaId, QStringLiteral("Via Roma"), QStringLiteral("10"), QStringLiteral("Roma"), 2);
        addAddress(anaId, QStringLiteral("Via Magazzini"), QStringLiteral("3"), QStringLiteral("Ostia"), 3);
        return anaId;
    }

    static long addAddress(long anaId, const QString& street, const QString& number, const QString& city, long kind)
    {
        execute(QStringLiteral("INSERT INTO RECAPITI (ANA_ID, INDIRIZZO, NCIVICO, CAP, CITTA, PROVINCIA, PAESE) "
                               "VALUES (%1, '%2', '%3', '00100', '%4', 'RM', 'I')")
                    .arg(anaId)
                    .arg(street, number, city));
        const long recId = lastId(QStringLiteral("RECAPITI"), QStringLiteral("REC_ID"));
        execute(QStringLiteral("INSERT INTO R_REC_TIPO (REC_ID, TIPO_ID) VALUES (%1, %2)").arg(recId).arg(kind));
        return recId;
    }

    static long lastId(const QString& table, const QString& key)
    {
        return programRows(QStringLiteral("SELECT MAX(%1) FROM %2").arg(key, table)).value(0).toLong();
    }

    static QString value(const QString& sql) { return programRows(sql).value(0); }

    static void setDate(frmDocEntrata& w, int year, int month, int day)
    {
        w.dtpData_Doc->setValue(vb::Variant(vb::DateSerial(year, month, day)));
    }

    // Types text into an amount box and leaves it, as the user does.
    static void typeAmount(QLineEdit* box, const QString& text)
    {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(box, &in);
        box->setText(text);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }

    // Leaves a box as the user does.
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(box, &out);
    }

    // Every row of every table of the database file.
    QString dump() const
    {
        QString all;
        const QStringList tables =
            rowsOf(databaseFile, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
                .split(QLatin1Char(';'));
        for (const QString& table : tables)
            all += table + QLatin1Char('=') + rowsOf(databaseFile, QStringLiteral("SELECT * FROM ") + table)
                + QLatin1Char('\n');
        return all;
    }

    QString databaseFile;

private:
    QList<QPointer<frmDocEntrata>> windows_;
};
