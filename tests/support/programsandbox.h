#pragma once

// The ground every test of the program stands on: a temporary program folder
// ($LORVO_HOME, restored afterwards), the settings store redirected into it,
// and every box or window answered by a scripted ui that must be used up.
// Layers on top add a database (databasesandbox.h) or what a suite needs.

#include "platform/os/folders.h"
#include "platform/os/settings.h"
#include "platform/ui/scriptedui.h"
#include "support/testpaths.h"

#include <QByteArray>
#include <QDir>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

class ProgramSandbox : public ::testing::Test {
public:
    // A file or folder inside the sandbox; the root is the canonical path, so
    // paths the program resolves compare equal to these.
    QString path(const QString& name) const { return root + QLatin1Char('/') + name; }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = QDir(dir.path()).canonicalPath();
        setEnv("LORVO_HOME", path(QStringLiteral("home")));
        os::setSettingsFolder(path(QStringLiteral("settings")));
    }

    void TearDown() override
    {
        EXPECT_EQ(ui.unusedAnswers(), 0) << "scripted answers left over";
        os::setResourceFolder({});
        os::setSettingsFolder({});
        for (auto it = savedEnv_.rbegin(); it != savedEnv_.rend(); ++it) {
            if (it->second.isNull())
                qunsetenv(it->first);
            else
                qputenv(it->first, it->second);
        }
        savedEnv_.clear();
    }

    // The program's own resources (template database, icons, help pages)
    // read from the build's resource folder until the test ends.
    static void readResourcesFromBuild() { os::setResourceFolder(testpaths::resourceFolder()); }

    // Sets an environment variable for this test only.
    void setEnv(const char* name, const QString& value)
    {
        savedEnv_.emplace_back(name, qgetenv(name));
        qputenv(name, value.toUtf8());
    }

    QString makeFolder(const QString& name) const
    {
        QDir().mkpath(path(name));
        return path(name);
    }

    // The texts of the message boxes shown so far.
    QStringList messages() const { return shownOfKind(ui::ScriptedUi::Kind::Message); }

    // The names of the modal windows shown so far, in order.
    QStringList modalWindows() const { return shownOfKind(ui::ScriptedUi::Kind::Modal); }

    QTemporaryDir dir;
    QString root;
    ui::ScriptedUi ui;

private:
    QStringList shownOfKind(ui::ScriptedUi::Kind kind) const
    {
        QStringList texts;
        for (const auto& record : ui.shown())
            if (record.kind == kind)
                texts << record.text;
        return texts;
    }

    std::vector<std::pair<const char*, QByteArray>> savedEnv_;
};

// A program sandbox in which the program finds its own resources.
class ResourcesSandbox : public ProgramSandbox {
protected:
    void SetUp() override
    {
        ProgramSandbox::SetUp();
        readResourcesFromBuild();
    }
};
