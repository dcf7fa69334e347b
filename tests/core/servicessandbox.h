#pragma once

#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/ui/scriptedui.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A fixture for the common services: the program folder (error log, work
// files) and the settings store live in a temporary folder, and every box or
// desktop request goes to a scripted ui that must have been used up.
class ServicesSandbox : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        savedHome_ = qgetenv("LORVO_HOME");
        qputenv("LORVO_HOME", dir.filePath(QStringLiteral("home")).toUtf8());
        os::setSettingsFolder(dir.filePath(QStringLiteral("settings")));
    }

    void TearDown() override
    {
        EXPECT_EQ(ui.unusedAnswers(), 0) << "scripted answers left over";
        os::setSettingsFolder({});
        if (savedHome_.isNull())
            qunsetenv("LORVO_HOME");
        else
            qputenv("LORVO_HOME", savedHome_);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // The texts of the message boxes shown so far.
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            if (record.kind == ui::ScriptedUi::Kind::Message)
                texts << record.text;
        return texts;
    }

    QTemporaryDir dir;
    ui::ScriptedUi ui;

private:
    QByteArray savedHome_;
};

// The common services, with the program's own resources (icons, help pages)
// read from the build's resource folder.
class ResourcesSandbox : public ServicesSandbox {
protected:
    void SetUp() override
    {
        ServicesSandbox::SetUp();
        os::setResourceFolder(QStringLiteral(LORVO_RESOURCE_DIR));
    }

    void TearDown() override
    {
        os::setResourceFolder({});
        ServicesSandbox::TearDown();
    }
};
