#pragma once

// A line editor opened on document 1 as its document window opens it, inside
// a main window that records what the editor asks of it, with an owner
// window that holds the document's set of lines.

#include "linesfixture.h"

#include "support/boxtyping.h"

#include "core/documentwindow.h"
#include "core/globals.h"
#include "core/mainwindowapi.h"
#include "core/workingmode.h"
#include "documents/frmDettaglio.h"
#include "documents/lineeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

// The main window as the line editor sees it.
class RecordingMainWindow : public QMainWindow, public core::MainWindowApi {
public:
    RecordingMainWindow()
    {
        setCentralWidget(area);
        Forms::add(this);
        core::setMainWindow(this);
    }
    ~RecordingMainWindow() override
    {
        core::setMainWindow(nullptr);
        Forms::remove(this);
    }
    QWidget* container() override { return this; }
    void CaricaGuida(long contextId) override { calls << QStringLiteral("CaricaGuida %1").arg(contextId); }
    void ImpostaMenu(QWidget*) override {}
    void CaricaArt(QWidget*, const QString& categoria) override { calls << QStringLiteral("CaricaArt '%1'").arg(categoria); }
    long CaricaListaDocModal(const core::BoundQuery& query, const QString& titolo) override
    {
        listQuery = query;
        calls << QStringLiteral("CaricaListaDocModal ") + titolo;
        return chosenDocument;
    }
    void ApriFDettLista(QWidget*, long fattId) override { calls << QStringLiteral("ApriFDettLista %1").arg(fattId); }

    QMdiArea* area = new QMdiArea;
    QStringList calls;
    core::BoundQuery listQuery;
    long chosenDocument = 0;
};

// The document window, as far as its line editors reach it: the set of
// lines it shows is the sandbox's, and its document is not locked.
class OwnerWindow : public QWidget, public documents::LineEditorOwner, public DocumentWindow {
public:
    explicit OwnerWindow(documents::LineSet& shown) : lines(shown) {}
    documents::LineSet& rsDett() override { return lines; }
    void ImpostaCampiDett(documents::LineSet&) override { ++refills; }
    bool bloccato() const override { return false; }
    documents::LineSet& lines;
    int refills = 0;
};

class EditorSandbox : public LinesSandbox {
protected:
    void SetUp() override
    {
        LinesSandbox::SetUp();
        ModGlobali::LivelloUtente = 2;
        ModGlobali::SCONTO_CLIENTE = false;
        // The rates of a database made before 22% was the ordinary rate,
        // which the program leaves as they are: 20% beside 4% and 10%, and
        // 22% no longer (or not yet) among them.
        execute(QStringLiteral("UPDATE ALIQUOTE_IVA SET IVA=20, DESCRIZIONE='20%' WHERE IVA_ID=4"));
        execute(QStringLiteral("DELETE FROM ALIQUOTE_IVA WHERE IVA_ID=5"));
        ModGlobali::IVA = QStringLiteral("20%");
        ModGlobali::NumFormBase = 1;
        execute(QStringLiteral("INSERT INTO FATTURE (FATT_ID, TIPO, FATT_NUM, CONTO_ID, DATA_FATT) "
                               "VALUES (1, 'F', 7, '1', '2011-03-05')"));
        for (const char* article : {"'A1', 0, 'Vite', 10, 20, 'V1'", "'D1', 2, 'Trasporto', 5, 4, NULL",
                                    "'A22', 0, 'Dado', 2.5, 22, NULL"})
            execute(QStringLiteral("INSERT INTO ARTICOLI (ART_ID, TIPOLOGIA, DESCRIZIONE, PREZZO, IVA, ALIAS) VALUES (")
                    + QString::fromUtf8(article) + QStringLiteral(")"));
        main.show();
        owner = new OwnerWindow(lines);
        Forms::setTag(owner, QStringLiteral("FrmDocumento_1_F_1"));
        Forms::add(owner);
        main.area->addSubWindow(owner)->show();
        lines = linesOf(1);
    }

    void TearDown() override
    {
        for (QWidget* window : Forms::loaded())
            if (window != &main)
                Forms::remove(window);
        if (editor)
            delete editor->parentWidget();
        if (owner)
            delete owner->parentWidget();
        LinesSandbox::TearDown();
    }

    // Opens a line editor as the document window does: line nriga (0 for a
    // new line), the holder idAnag, document 1, then the set of lines.
    frmDettaglio& open(long nriga = 0, long idAnag = 0)
    {
        // One editor at a time, as the main window keeps it.
        if (editor) {
            Forms::remove(editor);
            delete editor->parentWidget();
        }
        editor = new frmDettaglio;
        editor->setAttribute(Qt::WA_DeleteOnClose, false);
        main.area->addSubWindow(editor);
        editor->setWindowTitle(QStringLiteral("Fattura 7. Riga di dettaglio nuova"));
        if (nriga > 0)
            editor->setNriga(nriga);
        if (idAnag > 0)
            editor->setIDanag(idAnag);
        editor->setIDdoc(1);
        editor->setDocumento(owner);
        editor->setRecordsetDett(lines);
        Forms::setTag(editor, documents::lineEditorTag(Forms::tagOf(owner), nriga));
        editor->show();
        QObject::connect(&editor->lineEditorEvents(), &LineEditorEvents::Salvataggio, editor,
                         [this](ado::Recordset&) { ++saves; });
        return *editor;
    }

    // Types text into a box, as the user does: it gets the focus, its text is
    // replaced key by key, and it loses the focus.
    static void type(QWidget* box, const QString& text) { boxtyping::type(box, text); }
    static void enter(QWidget* box) { boxtyping::enter(box); }
    static void leave(QWidget* box) { boxtyping::leave(box); }
    void typeRate(const QString& text) { boxtyping::typeInCombo(editor->cboAliquoteIVA, text); }

    RecordingMainWindow main;
    QPointer<OwnerWindow> owner;
    QPointer<frmDettaglio> editor;
    documents::LineSet lines;
    int saves = 0;
};
