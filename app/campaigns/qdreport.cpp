#include "app/campaigns/qdreport.h"

#include "app/campaigns/ReportQueries.h"
#include "app/shell/hbQDModule.h"
#include "hbQDSupport/core/AppPaths.h"
#include "hbQDSupport/core/DateValues.h"
#include "hbQDSupport/core/FileBytes.h"
#include "hbQDSupport/core/HbqdError.h"
#include "hbQDSupport/engine/CampaignTypeCodes.h"
#include "hbQDSupport/engine/qddatecomputation.h"
#include "hbQDSupport/records/CampaignList.h"
#include "hbQDSupport/records/TemporaryEmailAddress.h"
#include "hbQDSupport/records/qdmrktcmp.h"
#include "hbQDSupport/records/qdmrktcmphistory.h"

#include <QFileInfo>
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

namespace {

const QChar quote = u'"';

// Rows are composed in UTF-8 bytes, the listing's straight from the
// database's text: escaping, trimming and joining work on the bytes, which
// UTF-8 allows since every byte they look at is ASCII.

// The text with the markup characters as entities, at out; where it ends.
// A byte takes at most EscapeGrowth bytes.
constexpr qsizetype EscapeGrowth = 6; // '"' as "&quot;"

char *putEscaped(char *out, QByteArrayView text)
{
    const char *run = text.data();
    const char *const end = run + text.size();
    for (const char *at = run; at != end; ++at) {
        QByteArrayView entity;
        switch (*at) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        out = FileBytes::put(FileBytes::put(out, QByteArrayView(run, at)), entity);
        run = at + 1;
    }
    return FileBytes::put(out, QByteArrayView(run, end));
}

void appendEscaped(QByteArray &out, QByteArrayView text)
{
    const qsizetype size = out.size();
    out.resize(size + EscapeGrowth * text.size());
    out.truncate(putEscaped(out.data() + size, text) - out.constData());
}

// Blanks as the old platform trimmed them: spaces only.
bool isBlank(QByteArrayView text)
{
    for (char c : text)
        if (c != ' ')
            return false;
    return true;
}

QByteArrayView withoutLeadingBlanks(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    return text.sliced(i);
}

// One cell of the listing, written in place: its parts joined by "<BR>", a
// blank part left out, "&nbsp;" when no part is left.
class ListingCell
{
public:
    ListingCell(char *&out, QByteArrayView start) : m_out(out) { m_out = FileBytes::put(m_out, start); }
    // A part made of a fixed label and an escaped value.
    void add(QByteArrayView value, QByteArrayView label = {})
    {
        if (isBlank(value))
            return;
        separate();
        m_out = putEscaped(FileBytes::put(m_out, label), value);
    }
    // A part written as it stands.
    void addText(QByteArrayView text)
    {
        if (isBlank(text))
            return;
        separate();
        m_out = FileBytes::put(m_out, text);
    }
    // Words each without its leading blanks, the empty ones left out, each
    // but the last followed by a blank. (A word left is never blank, so the
    // part is blank only when no word is left.)
    void addWords(std::initializer_list<QByteArrayView> words)
    {
        if (std::all_of(words.begin(), words.end(),
                        [](QByteArrayView w) { return withoutLeadingBlanks(w).isEmpty(); }))
            return;
        separate();
        const QByteArrayView *last = words.end() - 1;
        for (const QByteArrayView *w = words.begin(); w != words.end(); ++w) {
            const QByteArrayView word = withoutLeadingBlanks(*w);
            if (word.isEmpty())
                continue;
            m_out = putEscaped(m_out, word);
            if (w != last)
                *m_out++ = ' ';
        }
    }
    bool isEmpty() const { return !m_started; }
    void end() { m_out = FileBytes::put(m_started ? m_out : FileBytes::put(m_out, "&nbsp;"), "</TD>\r\n"); }

private:
    void separate()
    {
        if (m_started)
            m_out = FileBytes::put(m_out, "<BR>");
        m_started = true;
    }

    char *&m_out;
    bool m_started = false;
};

// The most bytes a row's markup, labels, joints and blanks take besides its
// values.
constexpr qsizetype RowMarkupBytes = 512;

QString shortDate(const QDateTime &date)
{
    return DateValues::shortDateText(date.date());
}

// Short dates by the stored text they come from: the same dates recur.
class ShownDates
{
public:
    // Dates are stored as "YYYY-MM-DD HH:MM:SS"; the zero date and anything
    // before it show nothing.
    QByteArrayView operator()(QByteArrayView stored)
    {
        if (stored.isEmpty())
            return {};
        const std::string_view key(stored.data(), size_t(stored.size()));
        auto known = m_dates.find(key);
        if (known == m_dates.end()) {
            const QDateTime date = DateValues::fromStoredText(stored);
            const bool shown = date.isValid() && date > DateValues::zeroDate();
            known = m_dates.emplace(std::string(key), shown ? shortDate(date).toUtf8() : QByteArray()).first;
        }
        return known->second;
    }

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, QByteArray, Hash, std::equal_to<>> m_dates;
};

// A cell of the data table; a blank text shows as "&nbsp;".
void appendCell(QByteArray &out, const char *cls, QByteArrayView text, int width = 0)
{
    out.append("<TD CLASS=\"");
    out.append(cls);
    out.append('"');
    if (width > 0)
        out.append(" WIDTH=\"").append(QByteArray::number(width)).append('"');
    out.append('>');
    out.append(isBlank(text) ? QByteArrayView("&nbsp;") : text);
    out.append("</TD>\r\n");
}

struct HeaderCell
{
    const char *text;
    const char *cls;
    int width;
};

QByteArray headerRow(std::initializer_list<HeaderCell> cells)
{
    QByteArray row("<TR>\r\n");
    for (const HeaderCell &c : cells)
        appendCell(row, c.cls, c.text, c.width);
    return row + "</TR>\r\n";
}

QByteArray escaped(const QString &text)
{
    QByteArray out;
    appendEscaped(out, text.toUtf8());
    return out;
}

} // namespace

qdreport::qdreport() = default;

QString qdreport::defaultFileName()
{
    const QString folder = AppPaths::dataFolder();
    // The report links its style sheet beside itself; a sheet the user has
    // changed there is kept.
    const QString sheet = folder + QStringLiteral("/qdstyle.css");
    if (!QFileInfo::exists(sheet))
        QFile::copy(AppPaths::resourcesFolder() + QStringLiteral("/qdstyle.css"), sheet);
    return folder + QStringLiteral("/~tmpreport.htm");
}

void qdreport::setKind(const QString &title, const QString &subtitle)
{
    m_title = title;
    m_subtitle = subtitle;
    m_titleStyle = QStringLiteral("font-family:arial; font-size:10pt; font-weight:bold; width:100%; "
                                  "text-align:center;");
    m_subtitleStyle = QStringLiteral("font-family:arial; font-size:8pt; font-weight:normal; width:100%; "
                                     "text-align:center;");
    m_reportStyle = QStringLiteral("font-family:arial; font-size:8pt; font-weight:normal; width:900px; "
                                   "vertical-align:top;");
}

QString qdreport::GetFileHeader() const
{
    QStringList lines{
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<META HTTP-EQUIV=") + quote + QStringLiteral("Content-Type") + quote
            + QStringLiteral(" CONTENT=") + quote + QStringLiteral("text/html; charset=utf-8") + quote + u'>',
        QStringLiteral("<TITLE>") + m_title + QStringLiteral("</TITLE>"),
        QStringLiteral("<STYLE>"),
        QStringLiteral(".rptbody {") + m_reportStyle + u'}',
        QStringLiteral(".rpttitle {") + m_titleStyle + u'}',
        QStringLiteral(".rptsubtitle {") + m_subtitleStyle + u'}',
        QStringLiteral("</STYLE>"),
    };
    if (!StyleSheet.trimmed().isEmpty())
        lines << QStringLiteral("<LINK REL=") + quote + QStringLiteral("StyleSheet") + quote
                     + QStringLiteral(" HREF=") + quote + StyleSheet.toHtmlEscaped() + quote
                     + QStringLiteral(" TYPE=") + quote + QStringLiteral("text/css") + quote + u'>';
    lines << QStringLiteral("</HEAD>") << QString()
          << QStringLiteral("<BODY CLASS=") + quote + QStringLiteral("rptbody") + quote + u'>'
          << QStringLiteral("<TABLE CLASS=") + quote + QStringLiteral("rptbody") + quote
                 + QStringLiteral(" CELLPADDING=0 CELLSPACING=0 BORDER=0>")
          << QStringLiteral("<TR>")
          << QStringLiteral("<TD CLASS=") + quote + QStringLiteral("rptbody") + quote + u'>' << QString();
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString qdreport::GetFileFooter() const
{
    return QStringLiteral("</TD>\r\n</TR>\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n");
}

bool qdreport::Run()
{
    ErrorMessage.clear();
    const QString now = DateValues::generalDateText(DateValues::now());
    const QString items = QString::number(m_accounts.size()) + QStringLiteral(" Items)");
    const QString list = ListName.toHtmlEscaped();
    switch (Code) {
    case 1:
        setKind(QStringLiteral("Member Listing (") + items,
                QStringLiteral("(Campaign: ") + list + QStringLiteral(" - ") + now + u')');
        break;
    case 2:
        setKind(QStringLiteral("Member Listing (") + items,
                QStringLiteral("(Campaign:  Selected Items Of ") + list + QStringLiteral(" - ") + now + u')');
        break;
    case 3:
        setKind(QStringLiteral("Find Screen Listing (") + items,
                QStringLiteral("(Subset Listing - ") + now + u')');
        break;
    case 16:
        setKind(QStringLiteral("Campaign Summary"), QStringLiteral("(Lists A Summary Of All Defined Campaigns)"));
        break;
    default:
        ErrorMessage = QStringLiteral("There Is No Report Of Kind ") + QString::number(Code) + u'.';
        return false;
    }

    if (!openReportFile())
        return false;
    try {
        if (Code == 16)
            writeCampaignSummary();
        else
            writeMemberListing();
    } catch (const HbqdError &e) {
        ErrorMessage = e.message();
    }
    if (ErrorMessage.isEmpty() && (!m_file.flush() || m_file.error() != QFileDevice::NoError))
        ErrorMessage = QStringLiteral("Cannot Write The Report File ") + FileName + QStringLiteral(".  ")
                       + m_file.errorString();
    m_file.close();
    if (!ErrorMessage.isEmpty()) {
        m_file.remove(); // half a report must not pass for the whole one
        return false;
    }
    return true;
}

bool qdreport::openReportFile()
{
    QFile::remove(FileName); // a file that cannot be deleted is left to the open
    m_file.setFileName(FileName);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return true;
    ErrorMessage = QStringLiteral("Cannot Write The Report File ") + FileName + QStringLiteral(".  ")
                   + m_file.errorString();
    return false;
}

void qdreport::write(const QString &text)
{
    m_file.write(text.toUtf8());
}

void qdreport::writeTitleBlock()
{
    write(GetFileHeader());
    write(QStringLiteral("<TABLE WIDTH=100% CELLPADDING=0 CELLSPACING=0 BORDER=0>\r\n<TR>\r\n"));
    writeLine(QStringLiteral("<TD CLASS=") + quote + QStringLiteral("rpttitle") + quote + u'>' + m_title
              + QStringLiteral("</TD>"));
    write(QStringLiteral("</TR>\r\n<TR>\r\n"));
    writeLine(QStringLiteral("<TD CLASS=") + quote + QStringLiteral("rptsubtitle") + quote + u'>' + m_subtitle
              + QStringLiteral("<BR><BR><BR></TD>"));
    write(QStringLiteral("</TR>\r\n</TABLE>\r\n"));
    writeLine(QStringLiteral("<TABLE WIDTH=100% CELLPADDING=0 CELLSPACING=0 BORDER=0>"));
}

void qdreport::writeCampaignSummary()
{
    writeTitleBlock();
    m_file.write(headerRow({{"Campaign (List)", "ghdlcol1", 175},
                            {"Type", "ghdcol1", 150},
                            {"Next Run", "ghdcol1", 100},
                            {"Last Run", "ghdcol1", 100},
                            {"Extended Description", "ghdcol1", 300},
                            {"Count", "ghdrjcol1", 75}}));
    QByteArray row("<TR>\r\n");
    appendCell(row, "gfldlcol1", "Master List (All Contacts)");
    appendCell(row, "gfldcol1", "System Internal");
    appendCell(row, "gfldcol1", "N/A");
    appendCell(row, "gfldcol1", "N/A");
    appendCell(row, "gfldcol1", "The Master List contains all names and addresses of every contact in the system.");
    appendCell(row, "gfldrjcol1", QByteArray::number(ReportQueries::contactCount(Connection)));
    m_file.write(row + "</TR>\r\n");
    int rows = 1;
    for (const std::shared_ptr<qdmrktcmp> &campaign : CampaignList::read(Connection)) {
        writeCampaignRow(*campaign, ReportQueries::memberCount(Connection, campaign->RecID));
        ++rows;
    }
    row = "<TR>\r\n";
    appendCell(row, "gfldlcol1", QByteArray::number(rows) + " Items");
    for (int i = 0; i < 4; ++i)
        appendCell(row, "gfldcol1", {});
    appendCell(row, "gfldrjcol1", {});
    m_file.write(row + "</TR>\r\n");
    write(QStringLiteral("</TABLE>\r\n\r\n") + GetFileFooter());
}

void qdreport::writeCampaignRow(const qdmrktcmp &campaign, int members)
{
    QString nextRun = QStringLiteral("N/A");
    QString lastRun = nextRun;
    if (campaign.CampaignType != CampaignTypeCodes::StandardList) {
        qdmrktcmphistory latest;
        latest.setConnection(Connection);
        latest.CampaignRecID = campaign.RecID;
        latest.LoadLatestByEffectiveDate();
        const bool ran = latest.RunDate.date() != DateValues::zeroDate().date();
        lastRun = ran ? shortDate(latest.RunDate) : QStringLiteral("NEVER");

        auto copy = std::make_shared<qdmrktcmp>(campaign);
        const QDate today = QDate::currentDate();
        qddatecomputation dates;
        dates.setCampaign(copy);
        dates.setReferenceDate(QDateTime(today, QTime(0, 0)));
        QDateTime next = dates.getNextRunDate();
        // A campaign already run on its next day shows the day after.
        if (ran && next.date() == latest.RunDate.date()) {
            qddatecomputation following;
            following.setCampaign(copy);
            following.setReferenceDate(QDateTime(today.addDays(1), QTime(0, 0)));
            next = following.getNextRunDate();
        }
        nextRun = shortDate(next);
    }
    QByteArray row("<TR>\r\n");
    appendCell(row, "gfldlcol1", escaped(campaign.CampaignName));
    appendCell(row, "gfldcol1", CampaignTypeDescription(campaign.CampaignType).toUtf8());
    appendCell(row, "gfldcol1", nextRun.toUtf8());
    appendCell(row, "gfldcol1", lastRun.toUtf8());
    appendCell(row, "gfldcol1",
               "Effective: " + shortDate(campaign.CampaignEffectiveDate).toUtf8() + ". "
                   + escaped(campaign.CampaignDescription));
    appendCell(row, "gfldrjcol1", QByteArray::number(members));
    m_file.write(row + "</TR>\r\n");
}

void qdreport::writeMemberListing()
{
    writeTitleBlock();
    m_file.write(headerRow({{"Contact Name", "ghdlcol1", 150},
                            {"Address", "ghdcol1", 175},
                            {"Phone", "ghdcol1", 150},
                            {"Other", "ghdcol1", 150},
                            {"Contact On", "ghdcol1", 100},
                            {"Notes", "ghdcol1", 175}}));
    using F = ReportQueries::ContactFields;
    FileBytes out(m_file);
    ShownDates shownDates;
    ReportQueries::contacts(Connection, m_accounts, [&](const F &c) {
        const auto field = [&c](F::Column column) { return c.text[column]; };
        const QByteArrayView email = field(F::Email);
        const bool realEmail = !isBlank(email) && !TemporaryEmailAddress::containsPlaceholder(email);
        const QByteArrayView contactOn = shownDates(field(F::ContactDate));

        // Every value is written escaped at most once, the address twice.
        qsizetype valueBytes = email.size() + contactOn.size();
        for (const QByteArrayView value : c.text)
            valueBytes += value.size();
        char *at = out.room(RowMarkupBytes + EscapeGrowth * valueBytes);
        at = FileBytes::put(at, "<TR>\r\n");

        ListingCell name(at, "<TD CLASS=\"gfldlcol1\">");
        name.add(field(F::Company));
        name.addWords({field(F::First), field(F::Middle), field(F::Last)});
        if (name.isEmpty() && realEmail)
            name.add(email);
        name.end();

        ListingCell address(at, "<TD CLASS=\"gfldcol1\">");
        address.add(field(F::Address));
        address.add(field(F::PO));
        address.addWords({field(F::City), field(F::State), field(F::Country), field(F::Zip)});
        address.end();

        ListingCell phone(at, "<TD CLASS=\"gfldcol1\">");
        phone.add(field(F::HomePhone), "Pri: ");
        phone.add(field(F::WorkPhone), "Alt: ");
        phone.end();

        ListingCell other(at, "<TD CLASS=\"gfldcol1\">");
        other.add(field(F::CellPhone), "Cell: ");
        other.add(field(F::FaxPhone), "Fax: ");
        other.end();

        ListingCell date(at, "<TD CLASS=\"gfldcol1\">");
        date.addText(contactOn);
        date.end();

        ListingCell notes(at, "<TD CLASS=\"gfldcol1\">");
        notes.add(field(F::Notes));
        if (realEmail)
            notes.add(email);
        notes.end();

        out.written(FileBytes::put(at, "</TR>\r\n\r\n"));
    });
    out.flush();
    write(QStringLiteral("</TABLE>\r\n\r\n") + GetFileFooter());
}
