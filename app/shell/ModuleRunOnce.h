#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class idgen;
namespace db {
class Connection;
}

// The first-run installation of the sample messages: four message files made
// from the templates that come with the program, each registered in the
// message catalog under "_Sample". The templates sit with the read-only
// files; the samples are written to the data folder, with the token
// "apppath$" replaced by the read-only folder so that the attachments they
// name are found.
namespace ModuleRunOnce {

// Installs the samples unless the "runonce" setting is "Y" (any case), then sets it.
void installSampleMessagesOnce();

// Makes the four samples from the templates in templateFolder, writes them to
// sampleFolder and (re)registers them in the catalog. A template that cannot
// be read or a sample that cannot be written skips that sample only; "runonce"
// is written in any case. Returns the number of samples installed.
int InstallSampleMessages(const std::shared_ptr<db::Connection> &connection,
                          const std::shared_ptr<idgen> &generator, const QString &templateFolder,
                          const QString &sampleFolder, const QString &programFolder);

// The text with every "apppath$" (in any letter case) replaced by the program
// folder. Inserted text is never searched again.
QByteArray ReplaceAppPathToken(const QByteArray &text, const QByteArray &programFolder);

} // namespace ModuleRunOnce
