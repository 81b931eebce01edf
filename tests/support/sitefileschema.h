#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#ifndef OMBRELIX_SOURCE_DIR
#error "OMBRELIX_SOURCE_DIR is set by the tests' build"
#endif

// Keeps a copy of every site file a test writes and checks them all against the shipped JSON
// Schema with a real validator (python3-jsonschema), in one run at the end of the test.
class WrittenSiteFiles {
public:
    void keep(const QByteArray& bytes)
    {
        QFile out(m_folder.filePath(QStringLiteral("written-%1.ombrelix").arg(m_count++)));
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    void keepFile(const QString& path)
    {
        QFile in(path);
        if (in.open(QIODevice::ReadOnly))
            keep(in.readAll());
    }
    int count() const { return m_count; }

    // Empty when every file kept is valid; the validator's report otherwise.
    QString problems() const
    {
        QProcess validator;
        validator.setProcessChannelMode(QProcess::MergedChannels);
        validator.start(QStringLiteral("python3"),
                        {QStringLiteral(OMBRELIX_SOURCE_DIR "/tests/support/check_site_schema.py"),
                         QStringLiteral(OMBRELIX_SOURCE_DIR "/docs/ombrelix-site.schema.json"),
                         m_folder.path()});
        if (!validator.waitForFinished(60000))
            return QStringLiteral("the schema validator did not finish");
        const QString output = QString::fromUtf8(validator.readAll());
        if (validator.exitStatus() != QProcess::NormalExit || validator.exitCode() != 0)
            return output.isEmpty() ? QStringLiteral("the schema validator failed") : output;
        return {};
    }

private:
    QTemporaryDir m_folder;
    int m_count = 0;
};
