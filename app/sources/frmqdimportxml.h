#pragma once

#include "app/sources/SourceWizard.h"
#include "app/sources/xmldoc/XmlDocument.h"

#include <memory>

class QTreeView;
class XmlElementTree;

// "Import XML Document": the file step, the tree of the document's elements
// in which the user picks the parent of the contact records, then the
// mapping of each contact field onto a tag (a path relative to a record).
// Finish reads every child of the parent as one record into a new preview;
// one record that lacks a mapped tag fails the run.
class frmqdimportxml : public SourceWizard
{
    Q_OBJECT

public:
    explicit frmqdimportxml(QWidget *parent = nullptr);
    ~frmqdimportxml() override;

    // The file name as of the last load.
    QString ImportFileName;

    // The sample document: a root of two contacts.
    static QString sampleDocument();

    QLabel *lblSampleTitle = nullptr;
    QLabel *lblSample = nullptr;
    QTreeView *TreeView1 = nullptr;

protected:
    bool leaveStep(int step) override;
    bool readInto(frmImportPreview &preview, const FieldMapping &mapping) override;

private:
    // Next on the file step: the document loaded (off the window's thread),
    // its tree shown with the root selected, the mapping cleared.
    bool LoadXMLStructure();
    // Next on the tree step: the tag list of the selected parent.
    bool LoadParentTags();
    // The element of the tree's selected node; 0 for none.
    int selectedParent() const;

    std::unique_ptr<XmlDocument> m_document; // the last load that succeeded
    XmlElementTree *m_tree = nullptr;
};
