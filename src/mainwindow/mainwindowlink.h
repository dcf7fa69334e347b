#pragma once

#include "startup/mainwindowservices.h"

// The start procedure and the start-up windows reach the main window through
// startup::MainWindowServices; this link hands each call to MDIForm1.
// Install it once, before the start: startup::setMainWindow(&link).
class MainWindowLink : public startup::MainWindowServices {
public:
    void load() override;
    void unload() override;
    void show() override;
    bool isLoaded() const override;
    QWidget* container() override;

    void CaricaNextNumber(bool primoAvvio) override;
    void CaricaIntestazione(bool primoAvvio) override;
    QString CaricaInfoSetup(const QString& titolo, const QString& info, const QString& ricorda) override;
    QString ImpostaFiltroPag(const QString& movimento, bool scadenzario, long anaId, long docId) override;
    void CaricaPagamenti(const QString& sql) override;
    void CaricaGuida(long contextId) override;
};
