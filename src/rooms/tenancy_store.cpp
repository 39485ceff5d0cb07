#include "rooms/tenancy_store.h"

#include "db/database.h"
#include "db/stored_date.h"

namespace zuke {

TenancyInserter::TenancyInserter(Database& db)
    : db_(db),
      st_(db.prepare(QStringLiteral(
          "INSERT INTO ChuZu (fjID1, czFlag, czName, czSex, czTel, czGdTel, czSfz, czMail, czQQ, czCompany, czStart, "
          "czEnd, czYajin, czZujin, czZjUnit, czZjTo, czShui, czShuiUnit, czShuiTo, czDianFeng, czDianUnit, czDianTo, "
          "czMei, czMeiUnit, czMeiTo, czOther, czOtherUnit, czOtherTo, czBeizhu, czDxZujin, czDxShui, czDxDian, "
          "czDxMei, czDxOther) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
          "?, "
          "?, ?, ?, ?, ?, ?, ?)")))
{
}

qint64 TenancyInserter::add(const ChuZuValues& v)
{
    Statement& st = st_;
    st.reset();
    bool datesOk = true;
    auto date = [&](int i, const QString& text) {
        if (text.isEmpty()) {
            st.bindNull(i);
        } else {
            datesOk = datesOk && isStoredDate(text);
            st.bind(i, text);
        }
    };
    int i = 1;
    st.bind(i++, v.fjID1);
    st.bind(i++, v.czFlag);
    st.bind(i++, v.czName);
    st.bind(i++, v.czSex);
    st.bind(i++, v.czTel);
    st.bind(i++, v.czGdTel);
    st.bind(i++, v.czSfz);
    st.bind(i++, v.czMail);
    st.bind(i++, v.czQQ);
    st.bind(i++, v.czCompany);
    date(i++, v.czStart);
    date(i++, v.czEnd);
    st.bind(i++, v.czYajin);
    st.bind(i++, v.czZujin);
    st.bind(i++, v.czZjUnit);
    date(i++, v.czZjTo);
    st.bind(i++, v.czShui);
    st.bind(i++, v.czShuiUnit);
    date(i++, v.czShuiTo);
    st.bind(i++, v.czDianFeng);
    st.bind(i++, v.czDianUnit);
    date(i++, v.czDianTo);
    st.bind(i++, v.czMei);
    st.bind(i++, v.czMeiUnit);
    date(i++, v.czMeiTo);
    st.bind(i++, v.czOther);
    st.bind(i++, v.czOtherUnit);
    date(i++, v.czOtherTo);
    st.bind(i++, v.czBeizhu);
    date(i++, v.czDxZujin);
    date(i++, v.czDxShui);
    date(i++, v.czDxDian);
    date(i++, v.czDxMei);
    date(i++, v.czDxOther);
    if (!datesOk || !st.exec())
        return -1;
    return db_.lastInsertId();
}

qint64 AddChuZuToMdb(Database& db, const ChuZuValues& v)
{
    return TenancyInserter(db).add(v);
}

} // namespace zuke
