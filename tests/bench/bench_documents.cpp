// How much the document window costs over SQLite and over plain Qt, in one
// run, on a year already holding 0, 10,000 and 50,000 invoices:
//  - saving a new invoice of 100 lines through the window's save (the checks,
//    the counter, the free number, the date order, the lines' batch, the
//    links' dates, the payment state and the window's refresh) against the
//    work a careful hand-written program does with the raw sqlite3 API in one
//    transaction: the counter read and moved, the uniqueness and date-order
//    look-ups, the header's and the lines' inserts and the payment state;
//  - opening a saved document of 500 lines in a new window (header, parties,
//    lines grid, totals) against a minimal hand-written Qt Widgets window
//    with the same named controls, each of its plain Qt kind, reading the
//    same rows with the raw API into a QTableView over its own table model
//    and showing the same cells, and against the raw select of the header
//    and the lines alone.
// The sides take turns at going first, the opened document changes from
// round to round, and each ratio is the ratio of the medians of processor
// times, with the lowest and highest ratio of single rounds beside it.
// Before timing, the window's save and the raw save must store the same 100
// lines, and the two windows hold the same named controls and show the same
// cells.
// Built, not run by ctest:
//   QT_QPA_PLATFORM=offscreen build/bench/bench_documents
#include "comparison.h"
#include "core/globals.h"
#include "core/numberingsetup.h"
#include "core/programconnection.h"
#include "documents/FrmDocumento.h"
#include "platform/jet/dialect.h"
#include "platform/os/folders.h"
#include "platform/ui/scriptedui.h"
#include "platform/vb/date.h"
#include "platform/vb/variant.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/flexgrid.h"
#include "platform/widgets/statusbar.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int SavedLines = 100;
constexpr int OpenedLines = 500;
constexpr int OpenedDocuments = 5;
constexpr int Rounds = 15;

using bench::median;
using bench::processorSeconds;

QString folder()
{
    static QTemporaryDir dir;
    return dir.path();
}

// A program database made from the template whose year 2011 already holds
// `filled` live invoices of account 001, numbered from 1 with dates through
// the year, two lines each, with the counter past them; open as the
// program's connection.
void openYear(int filled)
{
    core::closeProgramConnection();
    const QString path = folder() + QStringLiteral("/documenti-%1.mdb").arg(filled);
    QFile::remove(path);
    QFile::copy(os::resourceFolder() + QStringLiteral("/dbstruttura"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ModIni::PathDb = path;
    core::openProgramConnection();
    ModGlobali::LivelloUtente = 2;
    ModApertura::InsertConti(2011);
    ModApertura::InsertNuovoAnnoNumerazione(2011);
    core::closeProgramConnection();

    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    jet::prepareConnection(db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* header = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, LUOGO_EMISS, TOT_FATT,"
                       " IMPONIBILE_IVA, IMP_IVA, STATO_PAG, RAGIONE_SOCIALE) VALUES ('F', '001', ?, 2011, ?, 'Roma',"
                       " 244, 200, 44, 'N', 'Cliente')",
                       -1, &header, nullptr);
    sqlite3_stmt* line = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA)"
                       " VALUES (?, ?, '100', 'Riga', 1, 100, 100, 22)",
                       -1, &line, nullptr);
    const QDate first(2011, 1, 1);
    for (int n = 1; n <= filled; ++n) {
        const QByteArray date = first.addDays(qint64(n) * 363 / std::max(filled, 1)).toString(Qt::ISODate).toUtf8();
        sqlite3_bind_int(header, 1, n);
        sqlite3_bind_text(header, 2, date.constData(), int(date.size()), SQLITE_TRANSIENT);
        sqlite3_step(header);
        sqlite3_reset(header);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (int r = 1; r <= 2; ++r) {
            sqlite3_bind_int64(line, 1, id);
            sqlite3_bind_int(line, 2, r);
            sqlite3_step(line);
            sqlite3_reset(line);
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    const QByteArray counter = QStringLiteral("UPDATE NUMERAZIONE SET F=%1 WHERE ANNO=2011").arg(filled + 1).toUtf8();
    sqlite3_exec(db, counter.constData(), nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    core::openProgramConnection();
}

std::unique_ptr<FrmDocumento> openWindow(long fattId)
{
    ModGlobali::OperazioneCorrente = fattId >= 1 ? QStringLiteral("mod") : QStringLiteral("ins");
    auto window = std::make_unique<FrmDocumento>();
    window->setTipoDoc(QStringLiteral("F"));
    window->setContoDoc(QStringLiteral("001"));
    window->setIDdoc(fattId);
    return window;
}

// A new invoice with its lines written into its set, as the line editor writes them.
std::unique_ptr<FrmDocumento> newInvoice(int lines)
{
    auto window = openWindow(0);
    window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 12, 31)));
    documents::LineSet& set = window->rsDett();
    for (int n = 1; n <= lines; ++n) {
        set.addNew();
        set.fields(QStringLiteral("FATT_ID")).setValue(0);
        set.fields(QStringLiteral("NRIGA")).setValue(n);
        set.fields(QStringLiteral("ART_ID")).setValue(QStringLiteral("100"));
        set.fields(QStringLiteral("DESCRIZIONE")).setValue(QStringLiteral("Articolo generico numero %1").arg(n));
        set.fields(QStringLiteral("QUANTITA")).setValue(n % 3 ? 2.0 : 2.5);
        set.fields(QStringLiteral("PREZZO")).setValue(10.5 + n * 100);
        set.fields(QStringLiteral("IMPORTO")).setValue((n % 3 ? 2.0 : 2.5) * (10.5 + n * 100));
        set.fields(QStringLiteral("IVA")).setValue(n % 2 ? 22.0 : 10.0);
        set.update();
    }
    set.setSort(QStringLiteral("NRIGA"));
    set.moveFirst();
    window->ImpostaCampiDett(set);
    return window;
}

// The stored lines of a document, one text per line, in their order.
QStringList linesOf(long fattId)
{
    ado::Recordset rs = ModGlobali::Connessione.execute(
        QStringLiteral("SELECT NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, IMPORTO, IVA FROM DETT_FATTURE "
                       "WHERE FATT_ID=%1 ORDER BY NRIGA")
            .arg(fattId));
    QStringList lines;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << vb::CStr(rs.fields(i).value());
        lines << values.join(QLatin1Char(';'));
    }
    return lines;
}

// A statement prepared once and stepped as often as needed.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* operator*() const { return stmt_; }
    // Steps to the first row; false when there is none. Reset before the next use.
    bool step() const { return sqlite3_step(stmt_) == SQLITE_ROW; }
    void reset() const
    {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The raw side, on a connection of its own: the careful hand-written save,
// and the select of a document's header and lines.
class RawSide {
public:
    RawSide()
    {
        sqlite3_open(ModIni::PathDb.toUtf8().constData(), &db_);
        jet::prepareConnection(db_);
        sqlite3_busy_timeout(db_, 5000);
        counter_ = std::make_unique<Statement>(db_, "SELECT F FROM NUMERAZIONE WHERE ANNO=2011 AND CONTO_ID='001'");
        taken_ = std::make_unique<Statement>(db_, "SELECT 1 FROM FATTURE WHERE TIPO='F' AND CONTO_ID='001' AND ANNO=2011"
                                                  " AND NOT ELIMINATO AND FATT_NUM=? LIMIT 1");
        below_ = std::make_unique<Statement>(db_, "SELECT DATA_FATT FROM FATTURE WHERE TIPO='F' AND CONTO_ID='001'"
                                                  " AND ANNO=2011 AND NOT ELIMINATO AND FATT_NUM<? ORDER BY FATT_NUM"
                                                  " DESC LIMIT 1");
        above_ = std::make_unique<Statement>(db_, "SELECT DATA_FATT FROM FATTURE WHERE TIPO='F' AND CONTO_ID='001'"
                                                  " AND ANNO=2011 AND NOT ELIMINATO AND FATT_NUM>? ORDER BY FATT_NUM"
                                                  " LIMIT 1");
        header_ = std::make_unique<Statement>(
            db_, "INSERT INTO FATTURE (TIPO, CONTO_ID, FATT_NUM, ANNO, DATA_FATT, LUOGO_EMISS, SOSPESA, BLOCCATA,"
                 " RIFERIMENTO, DESCR_PAG, TOT_FATT, IMPONIBILE_IVA, IMP_IVA, STATO_PAG, ALIAS, TIPO_ANAG,"
                 " RAGIONE_SOCIALE) VALUES ('F', '001', ?, 2011, '2011-12-31', 'Roma', 0, 0, '', '', ?, ?, ?, 'N',"
                 " '', 0, '')");
        line_ = std::make_unique<Statement>(db_, "INSERT INTO DETT_FATTURE (FATT_ID, NRIGA, ART_ID, DESCRIZIONE,"
                                                 " QUANTITA, PREZZO, IMPORTO, IVA) VALUES (?, ?, '100', ?, ?, ?, ?, ?)");
        move_ = std::make_unique<Statement>(db_, "UPDATE NUMERAZIONE SET F=? WHERE ANNO=2011 AND CONTO_ID='001'");
        paid_ = std::make_unique<Statement>(db_, "SELECT SUM(IMPORTO_SCAD) FROM PAGAMENTI WHERE PAGATO AND FATT_ID=?"
                                                 " AND MOV_CASSA='E'");
        state_ = std::make_unique<Statement>(db_, "UPDATE FATTURE SET STATO_PAG='N' WHERE FATT_ID=?");
    }
    ~RawSide()
    {
        counter_.reset();
        taken_.reset();
        below_.reset();
        above_.reset();
        header_.reset();
        line_.reset();
        move_.reset();
        paid_.reset();
        state_.reset();
        sqlite3_close(db_);
    }

    // The new invoice's FATT_ID.
    long save() const
    {
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        counter_->step();
        int number = sqlite3_column_int(**counter_, 0);
        counter_->reset();
        for (;; ++number) {
            sqlite3_bind_int(**taken_, 1, number);
            const bool taken = taken_->step();
            taken_->reset();
            if (!taken)
                break;
        }
        for (const Statement* neighbour : {below_.get(), above_.get()}) {
            sqlite3_bind_int(**neighbour, 1, number);
            if (neighbour->step())
                benchmark::DoNotOptimize(sqlite3_column_text(**neighbour, 0));
            neighbour->reset();
        }
        double taxable = 0;
        double vat = 0;
        for (int n = 1; n <= SavedLines; ++n) {
            const double amount = (n % 3 ? 2.0 : 2.5) * (10.5 + n * 100);
            taxable += amount;
            vat += amount * (n % 2 ? 22.0 : 10.0) / 100;
        }
        sqlite3_bind_int(**header_, 1, number);
        sqlite3_bind_double(**header_, 2, std::round((taxable + vat) * 100) / 100);
        sqlite3_bind_double(**header_, 3, std::round(taxable * 100) / 100);
        sqlite3_bind_double(**header_, 4, std::round(vat * 100) / 100);
        sqlite3_step(**header_);
        header_->reset();
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (int n = 1; n <= SavedLines; ++n) {
            const QByteArray description = QStringLiteral("Articolo generico numero %1").arg(n).toUtf8();
            const double quantity = n % 3 ? 2.0 : 2.5;
            sqlite3_bind_int64(**line_, 1, id);
            sqlite3_bind_int(**line_, 2, n);
            sqlite3_bind_text(**line_, 3, description.constData(), int(description.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(**line_, 4, quantity);
            sqlite3_bind_double(**line_, 5, 10.5 + n * 100);
            sqlite3_bind_double(**line_, 6, quantity * (10.5 + n * 100));
            sqlite3_bind_double(**line_, 7, n % 2 ? 22.0 : 10.0);
            sqlite3_step(**line_);
            line_->reset();
        }
        sqlite3_bind_int(**move_, 1, number + 1);
        sqlite3_step(**move_);
        move_->reset();
        sqlite3_bind_int64(**paid_, 1, id);
        paid_->step();
        paid_->reset();
        sqlite3_bind_int64(**state_, 1, id);
        sqlite3_step(**state_);
        state_->reset();
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        return long(id);
    }

    // The header's and the lines' values read.
    long select(long fattId) const
    {
        long values = 0;
        for (const char* sql : {"SELECT * FROM FATTURE WHERE FATT_ID=?",
                                "SELECT * FROM DETT_FATTURE WHERE FATT_ID=? ORDER BY NRIGA"}) {
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
            sqlite3_bind_int64(stmt, 1, fattId);
            while (sqlite3_step(stmt) == SQLITE_ROW)
                for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                    values += sqlite3_column_bytes(stmt, i) >= 0 ? 1 : 0;
            sqlite3_finalize(stmt);
        }
        return values;
    }

    sqlite3* db() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statement> counter_, taken_, below_, above_, header_, line_, move_, paid_, state_;
};

// A control of a window by its name, with the plain Qt kind a hand-written
// window uses for it and the named control that holds it.
struct Control {
    QString kind;
    QString name;
    QString parent;

    bool operator==(const Control&) const = default;
};

QString kindOf(const QWidget& w)
{
    // The program's own grid, date picker and status bar are single widgets
    // that hold Qt's view, editor and panels: the hand-written window builds
    // the plain Qt control each of them stands for.
    if (dynamic_cast<const widgets::FlexGrid*>(&w))
        return QStringLiteral("grid");
    if (dynamic_cast<const widgets::DatePicker*>(&w))
        return QStringLiteral("date");
    if (dynamic_cast<const widgets::StatusBar*>(&w) || qobject_cast<const QStatusBar*>(&w))
        return QStringLiteral("status");
    if (qobject_cast<const QDateTimeEdit*>(&w))
        return QStringLiteral("date");
    if (qobject_cast<const QComboBox*>(&w))
        return QStringLiteral("combo");
    if (qobject_cast<const QAbstractSpinBox*>(&w))
        return QStringLiteral("spin");
    if (qobject_cast<const QLineEdit*>(&w))
        return QStringLiteral("line");
    if (qobject_cast<const QCheckBox*>(&w))
        return QStringLiteral("check");
    if (qobject_cast<const QRadioButton*>(&w))
        return QStringLiteral("radio");
    if (qobject_cast<const QAbstractButton*>(&w))
        return QStringLiteral("button");
    if (qobject_cast<const QLabel*>(&w))
        return QStringLiteral("label");
    if (qobject_cast<const QGroupBox*>(&w))
        return QStringLiteral("frame");
    if (qobject_cast<const QTabWidget*>(&w))
        return QStringLiteral("tabs");
    if (qobject_cast<const QAbstractItemView*>(&w))
        return QStringLiteral("grid");
    if (qobject_cast<const QPlainTextEdit*>(&w) || qobject_cast<const QTextEdit*>(&w))
        return QStringLiteral("text");
    return QStringLiteral("panel");
}

// The window's named controls, each with the nearest named control holding
// it; the toolkit's own parts (named "qt_...") left out.
std::vector<Control> namedControls(const QWidget& window)
{
    const auto named = [](const QObject* o) {
        return !o->objectName().isEmpty() && !o->objectName().startsWith(QLatin1String("qt_"));
    };
    std::vector<Control> controls;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!named(w) || w->window() != &window)
            continue;
        QString parent;
        for (const QWidget* up = w->parentWidget(); up && up != &window; up = up->parentWidget())
            if (named(up)) {
                parent = up->objectName();
                break;
            }
        controls.push_back({kindOf(*w), w->objectName(), parent});
    }
    return controls;
}

// The lines grid's cells, held as texts.
class LinesModel : public QAbstractTableModel {
public:
    static constexpr int Columns = 9;

    explicit LinesModel(QObject* parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(cells_.size() / Columns);
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid())
            return QVariant();
        return cells_[std::size_t(index.row() * Columns + index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[Columns] = {"Alias",  "Riga",   "ID articolo", "Descrizione", "Quantità",
                                                    "Prezzo", "Sconto", "Importo",     "Iva"};
        if (role == Qt::DisplayRole && orientation == Qt::Horizontal && section >= 0 && section < Columns)
            return QString::fromUtf8(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }

    void setCells(std::vector<QString> cells)
    {
        beginResetModel();
        cells_ = std::move(cells);
        endResetModel();
    }
    const QString& cell(int row, int col) const { return cells_[std::size_t(row * Columns + col)]; }

private:
    std::vector<QString> cells_;
};

// The floor of the opening: a plain Qt Widgets window with the document
// window's named controls, each of its plain Qt kind, that reads the
// document's header and lines with the raw API, shows the header in its
// boxes, the lines in a QTableView over its own table model of texts, and
// the VAT breakdown and totals.
class HandWrittenWindow : public QWidget {
public:
    HandWrittenWindow(sqlite3* db, const std::vector<Control>& controls, long fattId)
    {
        std::map<QString, QWidget*> byName;
        for (const Control& c : controls) {
            const auto holder = byName.find(c.parent);
            QWidget* parent = holder == byName.end() ? this : holder->second;
            QWidget* w = nullptr;
            if (c.kind == QLatin1String("date")) {
                auto* date = new QDateEdit(parent);
                dates_.push_back(date);
                w = date;
            } else if (c.kind == QLatin1String("combo")) {
                w = new QComboBox(parent);
            } else if (c.kind == QLatin1String("spin")) {
                w = new QSpinBox(parent);
            } else if (c.kind == QLatin1String("line")) {
                auto* box = new QLineEdit(parent);
                boxes_.push_back(box);
                w = box;
            } else if (c.kind == QLatin1String("check")) {
                w = new QCheckBox(parent);
            } else if (c.kind == QLatin1String("radio")) {
                w = new QRadioButton(parent);
            } else if (c.kind == QLatin1String("button")) {
                w = new QPushButton(parent);
            } else if (c.kind == QLatin1String("label")) {
                w = new QLabel(QStringLiteral("Etichetta"), parent);
            } else if (c.kind == QLatin1String("frame")) {
                w = new QGroupBox(parent);
            } else if (c.kind == QLatin1String("tabs")) {
                w = new QTabWidget(parent);
            } else if (c.kind == QLatin1String("grid") && !grid_) {
                grid_ = new QTableView(parent);
                grid_->setModel(model_);
                w = grid_;
            } else if (c.kind == QLatin1String("grid")) {
                w = new QTableView(parent);
            } else if (c.kind == QLatin1String("text")) {
                w = new QPlainTextEdit(parent);
            } else if (c.kind == QLatin1String("status")) {
                w = new QStatusBar(parent);
            } else {
                w = new QWidget(parent);
            }
            w->setObjectName(c.name);
            byName.emplace(c.name, w);
        }
        readHeader(db, fattId);
        readLines(db, fattId);
    }

    QString cell(int row, int col) const { return model_->cell(row, col); }
    int rows() const { return model_->rowCount(); }

private:
    static QString text(sqlite3_stmt* stmt, int col)
    {
        const unsigned char* value = sqlite3_column_text(stmt, col);
        return value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
    }

    QString amount(double value) const { return italian_.toString(value, 'f', 2); }
    // A quantity with the decimals it has, at least two and at most four, its
    // thousands grouped: "2,00", "2,50", "1.234,5678".
    QString quantity(double value) const
    {
        QString text = italian_.toString(value, 'f', 4);
        while (text.endsWith(QLatin1Char('0')) && text.size() - text.lastIndexOf(QLatin1Char(',')) > 3)
            text.chop(1);
        return text;
    }
    QString number(double value) const { return plain_.toString(value, 'g', 15); }

    void readHeader(sqlite3* db, long fattId)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM FATTURE WHERE FATT_ID=?", -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, fattId);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const int columns = sqlite3_column_count(stmt);
            for (int i = 0; i < columns && i < int(boxes_.size()); ++i)
                boxes_[std::size_t(i)]->setText(text(stmt, i));
            const QDate date = QDate::fromString(text(stmt, 4).left(10), Qt::ISODate);
            for (QDateEdit* edit : dates_)
                edit->setDate(date);
            setWindowTitle(QStringLiteral("Fattura conto 001 numero %1").arg(text(stmt, 2)));
        }
        sqlite3_finalize(stmt);
    }

    void readLines(sqlite3* db, long fattId)
    {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT ALIAS, NRIGA, ART_ID, DESCRIZIONE, QUANTITA, PREZZO, SCONTO, IMPORTO, IVA"
                           " FROM DETT_FATTURE WHERE FATT_ID=? ORDER BY NRIGA",
                           -1, &stmt, nullptr);
        sqlite3_bind_int64(stmt, 1, fattId);
        std::map<double, std::pair<double, double>> byRate;
        std::vector<QString> cells;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto blank = [stmt](int col) { return sqlite3_column_type(stmt, col) == SQLITE_NULL; };
            const double importo = sqlite3_column_double(stmt, 7);
            const double iva = sqlite3_column_double(stmt, 8);
            const double rate = iva <= 0 || iva > 100 ? 0 : iva;
            cells.push_back(text(stmt, 0));
            cells.push_back(text(stmt, 1));
            cells.push_back(text(stmt, 2));
            cells.push_back(text(stmt, 3));
            cells.push_back(blank(4) ? QString() : quantity(sqlite3_column_double(stmt, 4)));
            cells.push_back(blank(5) ? QString() : amount(sqlite3_column_double(stmt, 5)));
            cells.push_back(blank(6) ? QString() : number(sqlite3_column_double(stmt, 6)) + QLatin1Char('%'));
            cells.push_back(blank(7) ? QString() : amount(importo));
            cells.push_back(blank(8) ? QString() : number(rate) + QLatin1Char('%'));
            if (!blank(7) && !blank(8)) {
                auto& sums = byRate[rate];
                sums.first += importo;
                sums.second += importo * rate / 100;
            }
        }
        sqlite3_finalize(stmt);
        model_->setCells(std::move(cells));
        std::size_t box = boxes_.size();
        double total = 0;
        for (const auto& [rate, sums] : byRate) {
            if (box >= 3) {
                boxes_[--box]->setText(number(rate) + QLatin1Char('%'));
                boxes_[--box]->setText(amount(sums.first));
                boxes_[--box]->setText(amount(sums.second));
            }
            total += sums.first + sums.second;
        }
        if (box >= 1)
            boxes_[--box]->setText(amount(total));
    }

    static QLocale plainItalian()
    {
        QLocale plain(QLocale::Italian, QLocale::Italy);
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain;
    }

    const QLocale italian_{QLocale::Italian, QLocale::Italy};
    const QLocale plain_ = plainItalian();
    LinesModel* model_ = new LinesModel(this);
    std::vector<QLineEdit*> boxes_;
    std::vector<QDateEdit*> dates_;
    QTableView* grid_ = nullptr;
};

// What one side took: processor time and the clock's.
struct Took {
    double processor = 0;
    double clock = 0;
};

// Times for each side, round after round, each round starting from the next side.
class SideTimes {
public:
    explicit SideTimes(std::size_t sides) : processor_(sides), clock_(sides) {}

    void add(std::size_t side, Took took)
    {
        processor_[side].push_back(took.processor);
        clock_[side].push_back(took.clock);
    }

    bench::Verdict verdict(std::size_t slower, std::size_t faster, const std::string& what, double most) const
    {
        bench::Verdict v;
        v.what = what;
        v.ratio = median(processor_[slower]) / median(processor_[faster]);
        v.clock = median(clock_[slower]) / median(clock_[faster]);
        char goal[32];
        std::snprintf(goal, sizeof goal, most > 0 ? "<= %g" : "reference", most);
        v.goal = goal;
        v.met = most <= 0 || v.ratio <= most;
        for (std::size_t r = 0; r < processor_[slower].size() && r < processor_[faster].size(); ++r) {
            const double ratio = processor_[slower][r] / processor_[faster][r];
            v.low = v.low == 0 ? ratio : std::min(v.low, ratio);
            v.high = std::max(v.high, ratio);
        }
        return v;
    }

private:
    std::vector<std::vector<double>> processor_;
    std::vector<std::vector<double>> clock_;
};

template<typename Side>
Took timed(Side&& side)
{
    const double start = processorSeconds();
    const auto clockStart = std::chrono::steady_clock::now();
    side();
    return {processorSeconds() - start,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count()};
}

void saveSideBySide(benchmark::State& state)
{
    const int filled = int(state.range(0));
    openYear(filled);
    const RawSide raw;
    {
        auto check = newInvoice(SavedLines);
        check->Salva();
        const QStringList saved = check->IDdoc() < 1 ? QStringList() : linesOf(check->IDdoc());
        if (saved.size() != SavedLines || saved != linesOf(raw.save())) {
            state.SkipWithError("the window's save and the raw save did not store the same lines");
            return;
        }
    }
    SideTimes rounds(2);
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            auto invoice = newInvoice(SavedLines);
            const auto program = [&] { rounds.add(0, timed([&] { invoice->Salva(); })); };
            const auto bare = [&] { rounds.add(1, timed([&] { raw.save(); })); };
            if (round % 2) {
                bare();
                program();
            } else {
                program();
                bare();
            }
        }
    }
    bench::Verdict v = rounds.verdict(0, 1, "save of 100 lines, year of " + std::to_string(filled) + " / raw save", 3);
    state.counters["save/raw"] = v.ratio;
    state.counters["clock_save/raw"] = v.clock;
    bench::record(v);
}

// The cells of the window's lines grid, row after row.
QStringList cellsOf(FrmDocumento& window)
{
    QStringList cells;
    for (int row = 1; row < window.dbgDoc->rows(); ++row)
        for (int col = 0; col < 9; ++col)
            cells << window.dbgDoc->textMatrix(row, col);
    return cells;
}

QStringList cellsOf(const HandWrittenWindow& window)
{
    QStringList cells;
    for (int row = 0; row < window.rows(); ++row)
        for (int col = 0; col < 9; ++col)
            cells << window.cell(row, col);
    return cells;
}

// Where the two windows' cells part: the first row and column that differ and
// both texts, or the two counts of cells.
void reportFirstDifference(const QStringList& window, const QStringList& plain)
{
    for (qsizetype i = 0; i < std::min(window.size(), plain.size()); ++i)
        if (window[i] != plain[i]) {
            std::fprintf(stderr, "line %lld, column %lld: the window shows \"%s\", the hand-written window \"%s\"\n",
                         static_cast<long long>(i / 9 + 1), static_cast<long long>(i % 9),
                         window[i].toUtf8().constData(), plain[i].toUtf8().constData());
            return;
        }
    std::fprintf(stderr, "the window shows %lld cells, the hand-written window %lld\n",
                 static_cast<long long>(window.size()), static_cast<long long>(plain.size()));
}

void openSideBySide(benchmark::State& state)
{
    openYear(10000);
    const RawSide raw;
    std::vector<long> ids;
    for (int d = 0; d < OpenedDocuments; ++d) {
        auto invoice = newInvoice(OpenedLines);
        invoice->Salva();
        ids.push_back(invoice->IDdoc());
    }
    std::vector<Control> controls;
    for (long id : ids) {
        auto check = openWindow(id);
        controls = namedControls(*check);
        const HandWrittenWindow plain(raw.db(), controls, id);
        const QStringList cells = cellsOf(*check);
        const QStringList plainCells = cellsOf(plain);
        if (cells.size() != OpenedLines * 9 || cells != plainCells) {
            reportFirstDifference(cells, plainCells);
            state.SkipWithError("the document window and the hand-written window did not show the same cells");
            return;
        }
        if (controls.size() < 20 || namedControls(plain) != controls) {
            state.SkipWithError("the hand-written window does not hold the document window's named controls");
            return;
        }
    }
    SideTimes rounds(3);
    for (auto _ : state) {
        for (int round = 0; round < Rounds; ++round) {
            const long id = ids[std::size_t(round) % ids.size()];
            // The windows are closed after their side's time is taken.
            std::unique_ptr<FrmDocumento> opened;
            std::unique_ptr<HandWrittenWindow> plain;
            const std::function<void()> sides[] = {
                [&] { rounds.add(0, timed([&] { opened = openWindow(id); })); },
                [&] { rounds.add(1, timed([&] { plain = std::make_unique<HandWrittenWindow>(raw.db(), controls, id); })); },
                [&] { rounds.add(2, timed([&] { benchmark::DoNotOptimize(raw.select(id)); })); }};
            for (int s = 0; s < 3; ++s)
                sides[(round + s) % 3]();
        }
    }
    const bench::Verdict floor = rounds.verdict(0, 1, "saved document of 500 lines opened / hand-written Qt window", 1.3);
    state.counters["open/qt"] = floor.ratio;
    state.counters["clock_open/qt"] = floor.clock;
    bench::record(floor);
    bench::record(rounds.verdict(0, 2, "saved document of 500 lines opened / raw select", 0));
    bench::record(rounds.verdict(1, 2, "hand-written Qt window / raw select", 0));
}

BENCHMARK(saveSideBySide)->Arg(0)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(openSideBySide)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LORVO_HOME", (folder() + QStringLiteral("/home")).toUtf8());
    QApplication app(argc, argv);
    // No box may wait for a user; none is expected.
    ui::ScriptedUi boxes;
    const int result = bench::runAndReport(argc, argv);
    core::closeProgramConnection();
    return result;
}
