#pragma once

#include <QAbstractItemModel>

class XmlDocument;

// The elements of a loaded XmlDocument as a tree model, made as the view
// asks: a document of a hundred thousand records holds well over a million
// elements, far too many to make a tree item for each. A node shows "<tag>";
// its key, "k" followed by the element's number (the root is "k1"), is the
// KeyRole.
class XmlElementTree : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit XmlElementTree(QObject *parent = nullptr);

    // Shows the document's elements (nullptr: none); the document must
    // outlive its showing.
    void setDocument(const XmlDocument *document);

    // The element number of a node (0 for none) and the node of a number.
    static int numberOf(const QModelIndex &index) { return index.isValid() ? int(index.internalId()) : 0; }
    QModelIndex indexOf(int number) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const XmlDocument *m_document = nullptr;
};
