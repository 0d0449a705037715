#pragma once

#include "common/ui/DialogFrame.h"

#include <memory>

class QPushButton;
class ReportList;
class idgen;
namespace db {
class Connection;
}

// "File Catalog - Select Item": the modal picker of the message catalog. It
// lists every catalog entry and hands back the full path of the message file
// the user picks in Selection. Select, Cancel, Escape and the frame only hide
// it; its opener reads Cancelled and Selection and then destroys it.
//
// The message editor's picker looks its own way: 770 pixels wide under the
// editor's 45-pixel header strip with a printed title, all four columns
// shown at their own widths, the list from edge to edge. The single-send
// program's is the main program's under a 45-pixel strip of its own.
class frmqdCatalogSelect : public DialogFrame
{
    Q_OBJECT

public:
    enum class Variant { MainProgram, SingleSend, Editor };

    explicit frmqdCatalogSelect(QWidget *parent = nullptr, Variant variant = Variant::MainProgram);


    // Adds a row per catalog entry, by file name. A catalog that cannot be
    // read is said in the error box and lists nothing.
    void LoadData();
    // True unless the user selected an entry.
    bool Cancelled() const { return m_cancelled; }
    // The selected entry's full path; empty until one is selected.
    QString Selection() const { return m_selection; }
    // Moves the window: top first, then left (twips).
    void setPosition(float sngLeft, float sngTop);

    ReportList *ListView1 = nullptr;
    QPushButton *CommandSave = nullptr;
    QPushButton *CommandCancel = nullptr;

    // Column of the full path; the main program's picker hides it until the
    // window is widened.
    static constexpr int FullFileNameColumn = 3;

public slots:
    void reject() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void select();

    Variant m_variant;
    bool m_cancelled = true;
    QString m_selection;
    QSize m_loadSize;
};
