#include "register/FinestraListaDoc.h"

#include "core/childwindows.h"
#include "core/controls.h"
#include "core/dialogkeys.h"
#include "core/decoders.h"
#include "core/documentopeners.h"
#include "core/errorreport.h"
#include "core/formbuilder.h"
#include "core/globals.h"
#include "core/hubwindow.h"
#include "core/menustate.h"
#include "core/messageboxes.h"
#include "core/placement.h"
#include "core/query.h"
#include "core/textsearch.h"
#include "core/waitcursor.h"
#include "core/windowidentity.h"
#include "core/windowkinds.h"
#include "core/workingmode.h"
#include "platform/ado/recordset.h"
#include "platform/ui/colors.h"
#include "platform/vb/date.h"
#include "platform/vb/error.h"
#include "platform/vb/strings.h"
#include "platform/widgets/style.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using core::guarded;

namespace {

constexpr int Width = 4860;
constexpr int Height = 4440;
constexpr long ButtonColour = 0xCAA2B3;

// The select list: the text before the first " FROM", whatever its case.
QString selectList(const QString& sql)
{
    const qsizetype from = sql.indexOf(QLatin1String(" FROM"), 0, Qt::CaseInsensitive);
    return from < 0 ? sql : sql.left(from);
}

bool names(const QString& list, const char* field)
{
    return list.contains(QLatin1String(field), Qt::CaseInsensitive);
}

QString textOf(ado::Recordset& rs, const char* field)
{
    const vb::Variant value = rs.fields(QLatin1String(field)).value();
    return value.isNull() || value.isEmpty() ? QString() : vb::CStr(value);
}

// A document as the list shows it: "Fattura n° 12 conto 001 del 05/10/2011".
QString lineOf(ado::Recordset& rs)
{
    return ModDocumenti::DecodeTipoDoc(textOf(rs, "TIPO")) + QStringLiteral(" n° ") + textOf(rs, "FATT_NUM")
           + QStringLiteral(" conto ") + textOf(rs, "CONTO_ID") + QStringLiteral(" del ") + textOf(rs, "DATA_FATT");
}

// The year of the current row as the year box lists it: ANNO when the
// select list names it, else the year of DATA_FATT; 0 without either.
int yearOf(ado::Recordset& rs, const QString& list)
{
    if (names(list, "ANNO"))
        return int(rs.fields(QStringLiteral("ANNO")).value().toLong());
    if (names(list, "DATA_FATT")) {
        const vb::Variant data = rs.fields(QStringLiteral("DATA_FATT")).value();
        return data.isNull() || data.isEmpty() ? 0 : vb::Year(data.toDate());
    }
    return 0;
}

// Each line keeps the FATT_ID of its document: a pick is told by the line
// itself, never by its text, which two documents may share.
constexpr int IdRole = Qt::UserRole;

} // namespace

FinestraListaDoc::FinestraListaDoc(const QString& name, Qt::WindowFlags flags, QWidget* parent)
    : QWidget(parent, flags)
{
    setObjectName(name);
    buildControls();
}

FinestraListaDoc::~FinestraListaDoc()
{
    ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
}

QString FinestraListaDoc::routine(const char* member) const
{
    return objectName() + QLatin1Char('_') + QLatin1String(member);
}

void FinestraListaDoc::Form_Load(const QString& left, const QString& top)
{
    guarded(routine("Form_Load"), [&] {
        resize(widgets::twips(Width), widgets::twips(Height));
        ModGenerale::GetSettingsForm(this, QStringLiteral("0"), left, top, QString::number(Width),
                                     QString::number(Height));
        setFixedSize(size());
        anniPronti_ = true;
    });
}

void FinestraListaDoc::buildControls()
{
    setAutoFillBackground(true);
    ModGenerale::SetBackColor(this, ui::BackColour);
    Label3 = core::make<QLabel>(this, QStringLiteral("Label3"), QStringLiteral("Lista documenti collegati a"), 120, 60,
                                4500, 600);
    Label3->setWordWrap(true);
    Frame1 = core::make<QGroupBox>(this, QStringLiteral("Frame1"), {}, 120, 660, 4500, 2580);
    List1 = core::make<QListWidget>(Frame1, QStringLiteral("List1"), {}, 60, 60, 4380, 2460);
    Picture1 = core::make<QWidget>(this, QStringLiteral("Picture1"), {}, 120, 3300, 4500, 660);
    Label1 = core::label(Picture1, QStringLiteral("Label1"), QStringLiteral("Trova"), 0, 0);
    cmdIndietro = core::make<QPushButton>(Picture1, QStringLiteral("cmdIndietro"), QStringLiteral("<<"), 0, 270, 420,
                                          330);
    txtFind = core::make<QLineEdit>(Picture1, QStringLiteral("txtFind"), {}, 450, 285, 1650, 300);
    cmdAvanti = core::make<QPushButton>(Picture1, QStringLiteral("cmdAvanti"), QStringLiteral(">>"), 2130, 270, 420,
                                        330);
    Label2 = core::label(Picture1, QStringLiteral("Label2"), QStringLiteral("Anno contabile"), 3000, 0);
    cbAnnoContabile = core::make<QComboBox>(Picture1, QStringLiteral("cbAnnoContabile"), {}, 3000, 270, 1500, 330);
    frHide = core::make<QGroupBox>(this, QStringLiteral("frHide"), {}, 0, 0, 100, 100);
    frHide->setVisible(false);
    txtIDdoc = core::numberBox(frHide, QStringLiteral("txtIDdoc"), core::NumberRule::code(QStringLiteral("Documento")), 0,
                               0, 100, 100);
    widgets::Look::apply(this);
    for (QPushButton* button : {cmdIndietro, cmdAvanti}) {
        button->setAutoFillBackground(true);
        ModGenerale::SetBackColor(button, ButtonColour);
    }
    setTabOrder(List1, cmdIndietro);
    setTabOrder(cmdIndietro, txtFind);
    setTabOrder(txtFind, cmdAvanti);
    setTabOrder(cmdAvanti, cbAnnoContabile);
    List1->setFocus();

    connect(cbAnnoContabile, &QComboBox::activated, this, [this] { FiltraPerAnno(); });
    connect(cmdAvanti, &QPushButton::clicked, this, [this] { Cerca(0); });
    connect(cmdIndietro, &QPushButton::clicked, this, [this] { Cerca(1); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { Restituisci(); });
    List1->installEventFilter(this);
    txtFind->installEventFilter(this);
    // Without a button of its own, the list closes with Escape as with its
    // close box.
    core::closeOnEscape(this);
}

void FinestraListaDoc::setQuery(const core::BoundQuery& query)
{
    query_ = query;
    CaricaDati();
}

void FinestraListaDoc::CaricaDati()
{
    const WaitCursor wait;
    guarded(routine("CaricaDati"), [&] {
        ado::Recordset rs = core::queryBound(query_);
        FillCombo(rs);
        FiltraPerAnno();
        rs.close();
    });
}

bool FinestraListaDoc::holds(const core::DataChange&) const
{
    return true;
}

// The opener's rows read again: the year chosen stays while it still has
// documents, and the document selected stays selected while listed.
void FinestraListaDoc::reload(const core::DataChange&)
{
    const QString anno = cbAnnoContabile->currentText();
    const QListWidgetItem* item = List1->currentItem();
    const qlonglong scelto = item ? item->data(IdRole).toLongLong() : 0;
    const WaitCursor wait;
    guarded(routine("CaricaDati"), [&] {
        ado::Recordset rs = core::queryBound(query_);
        FillCombo(rs);
        rs.close();
        cbAnnoContabile->setCurrentIndex(int(cbAnnoContabile->findText(anno, Qt::MatchExactly)));
        FiltraPerAnno();
        for (int row = 0; row < List1->count(); ++row)
            if (scelto != 0 && List1->item(row)->data(IdRole).toLongLong() == scelto)
                List1->setCurrentRow(row);
    });
}

// The years of the rows, each once, in the order they first occur.
void FinestraListaDoc::FillCombo(ado::Recordset& rs)
{
    guarded(routine("FillCombo"), [&] {
        anniPronti_ = false;
        cbAnnoContabile->clear();
        const QString list = selectList(query_.sql);
        if (!rs.eof()) {
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QString anno;
                if (names(list, "ANNO"))
                    anno = textOf(rs, "ANNO");
                else if (names(list, "DATA_FATT") && !rs.fields(QStringLiteral("DATA_FATT")).value().isNull())
                    anno = QString::number(vb::Year(rs.fields(QStringLiteral("DATA_FATT")).value().toDate()));
                if (!anno.isEmpty() && ModGenerale::ItemExist(anno, cbAnnoContabile) < 0)
                    cbAnnoContabile->addItem(anno);
            }
        }
        // No year is chosen here; the year filter chooses the twin's own.
        cbAnnoContabile->setCurrentIndex(-1);
        anniPronti_ = true;
    });
}

// The documents of the selected year, the first year when none is selected.
void FinestraListaDoc::FiltraPerAnno()
{
    guarded(routine("FiltraPerAnno"), [&] {
        if (!anniPronti_)
            return;
        if (cbAnnoContabile->currentIndex() < 0) {
            // No year left: the last of the rows is gone, none stays listed.
            if (cbAnnoContabile->count() == 0) {
                List1->clear();
                return;
            }
            cbAnnoContabile->setCurrentIndex(annoPredefinito());
        }
        const int anno = cbAnnoContabile->currentText().toInt();
        ado::Recordset rs = core::queryBound(query_);
        FillListbox(rs, anno);
        rs.close();
    });
}

// A row belongs to the year the year box lists it under, so that a document
// of the last day's evening is listed in its year too.
void FinestraListaDoc::FillListbox(ado::Recordset& rs, int anno)
{
    guarded(routine("FillListbox"), [&] {
        List1->clear();
        if (rs.eof())
            return;
        const QString list = selectList(query_.sql);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (yearOf(rs, list) != anno)
                continue;
            auto* item = new QListWidgetItem(lineOf(rs), List1);
            item->setData(IdRole, QVariant::fromValue(qlonglong(rs.fields(QStringLiteral("FATT_ID")).value().toLong())));
        }
    });
}

// The next or previous line holding the search text, wildcards and all; the
// search does not wrap.
void FinestraListaDoc::Cerca(int direction)
{
    guarded(routine("Cerca"), [&] {
        if (txtFind->text().isEmpty())
            return;
        const int start = List1->currentRow();
        const int step = direction == 0 ? 1 : -1;
        for (int row = start + step; row >= 0 && row < List1->count(); row += step) {
            List1->setCurrentRow(row);
            if (core::holdsSearch(List1->item(row)->text(), txtFind->text()))
                return;
        }
        List1->setCurrentRow(start);
        ModDocumenti::MsgErrore(QStringLiteral("Nessun risultato trovato in questa direzione."));
    });
}

void FinestraListaDoc::setTitolo(const QString& titolo)
{
    Label3->setText(titolo);
}

// The document of the selected line: the opener's rows are read again and
// the line's own document found among them by its FATT_ID, so that one
// changed, moved or deleted since the list was filled is refused. Its
// FATT_ID goes to txtIDdoc and the twin does its own with it.
void FinestraListaDoc::Restituisci()
{
    guarded(routine("Restituisci"), [&] {
        const QListWidgetItem* item = List1->currentItem();
        if (!item || item->text().isEmpty()) {
            ModDocumenti::MsgErrore(QStringLiteral("Selezionare un documento."));
            return;
        }
        const long fattId = long(item->data(IdRole).toLongLong());
        ado::Recordset rs = core::queryBound(query_);
        while (!rs.eof() && rs.fields(QStringLiteral("FATT_ID")).value().toLong() != fattId)
            rs.moveNext();
        if (rs.eof())
            throw vb::Error(-2147221503, QStringLiteral("Impossibile trovare il valore dati"), objectName());
        const QString tipo = textOf(rs, "TIPO");
        const QString conto = textOf(rs, "CONTO_ID");
        const int anno = yearOf(rs, selectList(query_.sql));
        rs.close();
        txtIDdoc->setText(QString::number(fattId));
        documentoScelto(tipo, conto, anno, fattId);
    });
}

bool FinestraListaDoc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Restituisci();
            return true;
        }
    } else if (watched == txtFind) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageUp)
                Cerca(1);
            else if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_PageDown)
                Cerca(0);
            break;
        case QEvent::FocusIn:
            ModGenerale::SelectText(txtFind);
            ModGenerale::AttivaTextBox(this, QStringLiteral("txtFind"), true);
            break;
        case QEvent::FocusOut:
            ModGenerale::AttivaTextBox(this, QStringLiteral("txtFind"), false);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The twins

frmListaDocModal::frmListaDocModal(QWidget* parent)
    : FinestraListaDoc(QStringLiteral("frmListaDocModal"), Qt::Tool, parent)
{
    setWindowModality(Qt::ApplicationModal);
    Form_Load(QStringLiteral("0"), QStringLiteral("0"));
    ModGenerale::CenterForm(this, core::hub().container());
}

void frmListaDocModal::documentoScelto(const QString&, const QString&, int, long)
{
    hide();
}

std::optional<long> frmListaDocModal::documentoPreso() const
{
    const long id = txtIDdoc->wholeValue();
    if (id < 1)
        return std::nullopt;
    return id;
}

frmListaDoc::frmListaDoc(QWidget* parent) : FinestraListaDoc(QStringLiteral("frmListaDoc"), {}, parent)
{
    windowkinds::mark(this, WindowKind::frmListaDoc);
    Forms::add(this);
    // Without a stored place the main window places it as any new child.
    Form_Load(QString(), QString());
    childwindows::followActivationFromFirstShow(this, [this] { core::menus().ImpostaMenu(this); });
}

int frmListaDoc::annoPredefinito() const
{
    return ModGenerale::TrovaItem(QString::number(vb::Year(vb::Today())), cbAnnoContabile, {}, {}, false);
}

void frmListaDoc::documentoScelto(const QString& tipo, const QString& conto, int anno, long fattId)
{
    ModGlobali::OperazioneCorrente = QStringLiteral("mod");
    core::documentOpeners().ApriDoc(tipo, conto, anno, fattId);
}

void frmListaDoc::closeEvent(QCloseEvent* event)
{
    ModGenerale::SaveSettingsForm(this);
    Forms::remove(this);
    core::menus().ImpostaMenuDopoChiusura(this);
    event->accept();
}
