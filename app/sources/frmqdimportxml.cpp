#include "app/sources/frmqdimportxml.h"

#include "app/import/frmImportPreview.h"
#include "app/shell/hbQDModule.h"
#include "app/sources/ImportDocumentLimit.h"
#include "app/sources/xmldoc/XmlElementTree.h"
#include "common/GeneralModule.h"
#include "common/ui/DialogHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTreeView>

namespace {

// Expanding every node of a large document would make the view lay out each
// of its elements before the window answers again; beyond this many, only
// the root opens and the user opens the rest.
constexpr int ExpandAllLimit = 5000;

// Why a document was not loaded, in the window's own words.
QString loadFailureText(XmlDocument::Load loaded, const QString &fileName)
{
    const QString failure =
        QStringLiteral("Error Loading And Or Processing XML File.  Please verify integrity of XML File.");
    switch (loaded) {
    case XmlDocument::Load::TooLarge:
        return ImportDocumentLimit::tooLargeText(fileName);
    case XmlDocument::Load::EntitiesBeyondLimit:
        return ImportDocumentLimit::expandedTooLargeText(fileName);
    case XmlDocument::Load::EntitiesBeyondFile:
        return failure
               + QStringLiteral("\n\nIts Entities Would Expand Its Text To More Than %1 Times The Size Of "
                                "The File.")
                     .arg(XmlDocument::ExpansionFactor);
    case XmlDocument::Load::TooManyAttributes:
        return failure + QStringLiteral("\n\nA Tag Holds More Than %1 Attributes.").arg(XmlDocument::MaxAttributes);
    case XmlDocument::Load::TooManyDefaultAttributes:
        return failure
               + QStringLiteral("\n\nIts Document Type Declaration Gives An Element More Than %1 Default "
                                "Attributes.")
                     .arg(XmlDocument::MaxDefaultAttributes);
    default:
        return failure;
    }
}

// A tag cell's path: the cell's text without its brackets.
QString RemoveTagBrackets(const QString &tag)
{
    QString path = tag;
    path.remove(u'<');
    path.remove(u'>');
    return path;
}

} // namespace

frmqdimportxml::frmqdimportxml(QWidget *parent)
    : SourceWizard({QStringLiteral("frmqdimportxml"),
                    QStringLiteral("Import XML Document"),
                    {QStringLiteral("Import "), QStringLiteral("XML File"), QStringLiteral("- Import an XML Document ")},
                    {QStringLiteral("Select XML Document File To Import"), QStringLiteral("Select Parent Tag"),
                     QStringLiteral("Match Tags In Import File")},
                    {QStringLiteral("Extensible Markup Language (XML) Documents are internet documents that are used "
                                    "to transfer data. Please select the XML file to import."),
                     QStringLiteral("Shown below is the structure of your XML document.  Please select the parent "
                                    "tag of the contact records grouping."),
                     QStringLiteral("For Every Field In Column 1, Specify the Tag Containing The Corresponding Data.")},
                    QStringLiteral("XML Files (*.xml);;All Files (*)"),
                    {QStringLiteral("Target"), QStringLiteral("Corresponding XML Tag"),
                     {QStringLiteral("XML Tag"), QStringLiteral("Sample Data")}},
                    false},
                   parent)
{
    QWidget *page = fileStep();
    lblSampleTitle = new QLabel(QStringLiteral("Sample XML File:"), page);
    lblSampleTitle->setObjectName(QStringLiteral("lblSampleTitle"));
    lblSample = new QLabel(sampleDocument(), page);
    lblSample->setObjectName(QStringLiteral("lblSample"));
    lblSample->setTextFormat(Qt::PlainText);
    lblSample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblSample->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QGridLayout *grid = fileStepGrid();
    grid->addWidget(lblSampleTitle, 1, 0, 1, 3);
    grid->addWidget(lblSample, 2, 0, 1, 3);
    grid->setRowStretch(2, 1);

    m_tree = new XmlElementTree(this);
    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setUniformRowHeights(true);
    TreeView1->setModel(m_tree);
    Frame1->addWidget(TreeView1);

    finishDesign(500, 490);
    // The sample shows the document's shape, whatever the user font.
    QFont courier(QStringLiteral("Courier New"), 8);
    courier.setStyleHint(QFont::Monospace);
    lblSample->setFont(courier);
}

frmqdimportxml::~frmqdimportxml()
{
    // The view asks the model as it goes; it must not outlive the document.
    TreeView1->setModel(nullptr);
    m_tree->setDocument(nullptr);
}

QString frmqdimportxml::sampleDocument()
{
    return QStringLiteral("<ROOT>\r\n"
                          "  <CONTACT>\r\n"
                          "    <EMAIL>jmiller@example.com</EMAIL>\r\n"
                          "    <FIRST>John</FIRST>\r\n"
                          "    <LAST>Miller</LAST>\r\n"
                          "  </CONTACT>\r\n"
                          "  <CONTACT>\r\n"
                          "    <EMAIL>sclarke@example.com</EMAIL>\r\n"
                          "    <FIRST>Susan</FIRST>\r\n"
                          "    <LAST>Clarke</LAST>\r\n"
                          "  </CONTACT>\r\n"
                          "</ROOT>");
}

bool frmqdimportxml::leaveStep(int step)
{
    return step == 0 ? LoadXMLStructure() : LoadParentTags();
}

bool frmqdimportxml::LoadXMLStructure()
{
    const QString name = requireFileName();
    if (name.isEmpty())
        return false;
    ImportFileName = name;
    m_tree->setDocument(nullptr);
    m_document.reset();
    auto document = std::make_unique<XmlDocument>();
    const qint64 limit = ImportDocumentLimit::bytes();
    XmlDocument::Load loaded = XmlDocument::Load::Stopped;
    if (!runLoad([&](std::stop_token stop) { loaded = document->load(name, limit, stop); }))
        return false;
    if (loaded != XmlDocument::Load::Loaded) {
        ShowNormalPointer();
        ShowErrorMessage(loadFailureText(loaded, ImportFileName));
        return false;
    }
    m_document = std::move(document);
    m_tree->setDocument(m_document.get());
    const QModelIndex root = m_tree->indexOf(1);
    if (m_document->elementCount() <= ExpandAllLimit)
        TreeView1->expandAll();
    else
        TreeView1->expand(root);
    TreeView1->setCurrentIndex(root);
    mappingStep->setSourceFields({});
    return true;
}

int frmqdimportxml::selectedParent() const
{
    return XmlElementTree::numberOf(TreeView1->currentIndex());
}

bool frmqdimportxml::LoadParentTags()
{
    const int parent = selectedParent();
    const std::optional<QList<XmlDocument::Tag>> tags =
        parent > 0 && m_document ? m_document->tagList(parent) : std::nullopt;
    if (!tags) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("There Was An Error Loading The XML Data.  Please Ensure That The Parent Tag "
                                        "Selected Is Valid."));
        return false;
    }
    // The document's list starts with the blank entry the step adds itself.
    QList<SourceField> fields;
    for (qsizetype i = 1; i < tags->size(); ++i)
        fields.append({tags->at(i).tag, tags->at(i).sample});
    mappingStep->offerSourceFields(fields);
    return true;
}

bool frmqdimportxml::readInto(frmImportPreview &preview, const FieldMapping &mapping)
{
    QStringList paths;
    MappedFields mapped;
    for (int i = 0; i < ImportTargetFields::Count; ++i) {
        const QString path = RemoveTagBrackets(mapping.sources[size_t(i)]);
        paths << (path.trimmed().isEmpty() ? QString() : path);
        mapped.positions[size_t(i)] = paths.last().isEmpty() ? -1 : i;
    }
    mapped.skipBlankEmails = SkipBlankEmails;
    ProgressBar1->show();
    const bool read = m_document->readRecords(
        std::max(selectedParent(), 1), paths, [&](const QStringList &values, int done, int total) {
            SetProgressPercent(ProgressBar1, done, total);
            if (const std::optional<ImportRecord> record = mapped.record(values))
                preview.AddLine(*record);
        });
    if (!read) {
        ShowNormalPointer();
        ShowErrorMessage(QStringLiteral("There Was A Critical Error During The Import File.  Please Check The "
                                        "Integrity Of The File And Also Check Your Tag Mappings."));
    }
    return read;
}
