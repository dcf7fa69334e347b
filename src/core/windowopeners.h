#pragma once

#include <QString>

class QWidget;

// The windows the main window opens for the others, and its generic commands
// on a child window. A command acts on the window the user chose it for
// (whose menu, toolbar, popup, button or grid was used), which the caller
// names: never on the window found in front once the command runs.
namespace core {

class WindowOpeners {
public:
    virtual ~WindowOpeners() = default;

    // The New/Open chooser on its page "doc", "arc" or "tab", in the working
    // mode already set.
    virtual void ApriFScelta(const QString& pagina);
    // The generic commands on the child window chosen (null: none): a new
    // record (the New/Open chooser, always with forza), the selected record
    // opened or deleted.
    virtual void Nuovo(bool forza, QWidget* chosen);
    virtual void Modifica(QWidget* chosen);
    virtual void Elimina(QWidget* chosen);
    // The print dialog, preset on what the window chosen shows.
    virtual void VisualizzaStampe(QWidget* chosen);
    // The starting numbers and the letterhead, also as steps of the first
    // run.
    virtual void CaricaNextNumber(bool primoAvvio);
    virtual void CaricaIntestazione(bool primoAvvio);
    // The payment filter kept for movimento (and the schedule, a party or a
    // document): the SQL of the payments it selects.
    virtual QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId);
    // The payments list opened or brought forward on sql.
    virtual void CaricaPagamenti(const QString& sql);
    // Puts the kept payment filter back to its defaults; applies it when
    // attiva.
    virtual void EliminaFiltroPag(bool attiva);
};

// The loaded main window, or the stand-in (core/mainwindowapi.h).
WindowOpeners& openers();

} // namespace core
