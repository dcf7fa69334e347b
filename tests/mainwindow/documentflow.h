#pragma once

// The running main window on 12/03/2011 with that year's accounts and
// numbering, where the user opens invoices and their line editors through
// the menus: the steps the tests of lines in their documents share.

#include "hubsandbox.h"

#include "core/childwindows.h"
#include "documents/FrmDocumento.h"
#include "documents/frmDettaglio.h"
#include "platform/vb/date.h"
#include "platform/widgets/datepicker.h"

#include <QMdiSubWindow>
#include <QPointer>

namespace linesflow {

class DocumentFlow : public hub::HubTest {
protected:
    void SetUp() override
    {
        hub::HubTest::SetUp();
        startIn2011();
        ModApertura::InsertNuovoAnnoNumerazione(2011);
        ModGlobali::IVA = QStringLiteral("22%");
        ModGlobali::SCONTO_CLIENTE = false;
    }

    void TearDown() override
    {
        dropUnsavedDocuments();
        hub::HubTest::TearDown();
        vb::setClock({});
    }

    // A new invoice of account 001, dated day/03/2011, as the main window opens it.
    FrmDocumento& newInvoice(int day)
    {
        main->ApriDoc(QStringLiteral("F"), QStringLiteral("001"), 2011, 0);
        auto* window = dynamic_cast<FrmDocumento*>(main->ActiveForm());
        EXPECT_NE(window, nullptr);
        window->DTPdata_fatt->setValue(vb::Variant(vb::DateSerial(2011, 3, day)));
        return *window;
    }

    void bringForward(QWidget* window)
    {
        main->mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }

    // Documento > Dettaglio > Aggiungi on document: the line editor it opens.
    QPointer<frmDettaglio> openEditor(FrmDocumento& document)
    {
        bringForward(&document);
        main->menuClick(QStringLiteral("mnuDocumentoDettaglioAggiungi"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Documento > Dettaglio > Modifica on the document's line nriga.
    QPointer<frmDettaglio> openEditorOnLine(FrmDocumento& document, int nriga)
    {
        bringForward(&document);
        document.dbgDoc->setRow(nriga);
        main->menuClick(QStringLiteral("mnuDocumentoDettaglioModifica"));
        auto* editor = dynamic_cast<frmDettaglio*>(main->ActiveForm());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // Closes the window through its frame, as the user does.
    static bool closeWindow(QWidget& window)
    {
        const bool closed = childwindows::close(&window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return closed;
    }

    template <class Window>
    static bool isOpen(const QPointer<Window>& window)
    {
        return window && Forms::loaded().contains(window.data());
    }

    bool save(FrmDocumento& document)
    {
        bringForward(&document);
        return document.SalvaDocumento();
    }
};

} // namespace linesflow
