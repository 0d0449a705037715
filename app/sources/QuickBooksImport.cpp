#include "app/sources/QuickBooksImport.h"

namespace QuickBooksImport {

ImportRecord recordOf(const QuickBooksRecord &source, QuickBooksListType type)
{
    ImportRecord record;
    record[ImportRecord::Email] = source.email;
    record[ImportRecord::Last] = source.lastName;
    record[ImportRecord::First] = source.firstName;
    record[ImportRecord::Middle] = source.middleName;
    if (type != QuickBooksListType::Employees) {
        record[ImportRecord::Company] = source.companyName;
        if (source.companyName.trimmed().isEmpty() && source.firstName.trimmed().isEmpty()
            && source.middleName.trimmed().isEmpty() && source.lastName.trimmed().isEmpty())
            record[ImportRecord::Company] = source.name;
    }
    if (source.address) {
        const std::array<QString, 6> fields =
            QuickBooksFiles::addressFields(*source.address, QuickBooksFiles::namesOf(source));
        const ImportRecord::Field order[] = {ImportRecord::Address, ImportRecord::POBox,   ImportRecord::City,
                                             ImportRecord::State,   ImportRecord::Country, ImportRecord::Postal};
        for (size_t i = 0; i < fields.size(); ++i)
            record[order[i]] = fields[i];
    }
    record[ImportRecord::MainPhone] = source.phone;
    record[ImportRecord::AltPhone] = source.altPhone;
    record[ImportRecord::CellPhone] = source.mobile;
    record[ImportRecord::Fax] = source.fax;
    record[ImportRecord::Title] = source.salutation;
    return record;
}

} // namespace QuickBooksImport
