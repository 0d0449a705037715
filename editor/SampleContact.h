#pragma once

#include <QString>
#include <memory>

class qdclients;

// The invented contact the editor merges into a message for the preview
// and the test send: never saved.
std::shared_ptr<qdclients> sampleContact(const QString &email = QStringLiteral("john.sample@example.com"));
