#pragma once

// The code of a year's account changed as the user changes it: through the
// accounts list and its editor, agreeing that the account's documents follow;
// and an account deleted from that list, agreeing to its question.

#include "mainwindow/MDIForm1.h"
#include "numbering/frmConti.h"
#include "numbering/frmModConto.h"
#include "platform/ui/scriptedui.h"
#include "platform/widgets/flexgrid.h"

#include <QLineEdit>

#include <functional>

#include <gtest/gtest.h>

namespace hub {

// The accounts list, open, on the row of the account code.
inline frmConti* accountsListOn(MDIForm1& main, const QString& code)
{
    main.CaricaConti();
    auto* conti = dynamic_cast<frmConti*>(main.ActiveForm());
    if (!conti)
        return nullptr;
    for (int row = 1; row < conti->fxg()->rows(); ++row)
        if (conti->fxg()->textMatrix(row, 0) == code)
            conti->fxg()->setRow(row);
    return conti;
}

// thenAnswer scripts the answers to what the change asks after the
// account's own question, when it asks anything.
inline void renameAccount(MDIForm1& main, ui::ScriptedUi& ui, const QString& from, const QString& to,
                          const std::function<void()>& thenAnswer = {})
{
    frmConti* conti = accountsListOn(main, from);
    ASSERT_NE(conti, nullptr);
    conti->Modifica();
    auto* editor = static_cast<frmModConto*>(conti->editor());
    ASSERT_NE(editor, nullptr);
    editor->txtConto_ID->setText(to);
    ui.answerMessage(ui::vbYes);   // ATTENZIONE: the documents follow
    if (thenAnswer)
        thenAnswer();
    editor->Salva();
}

inline void deleteAccount(MDIForm1& main, ui::ScriptedUi& ui, const QString& code,
                          const std::function<void()>& thenAnswer = {})
{
    frmConti* conti = accountsListOn(main, code);
    ASSERT_NE(conti, nullptr);
    ui.answerMessage(ui::vbYes);   // Eliminare il conto selezionato?
    if (thenAnswer)
        thenAnswer();
    conti->Elimina();
}

} // namespace hub
