#!/usr/bin/python3
"""Checks src/calendar/lunar_tables.cpp against sources independent of the generator:
  - Debian's python3-lunardate (month tables 1900-2099) for the lunar date of every day,
  - PyEphem (python3-ephem, VSOP87 sun and ELP moon) for every new moon and every solar-term moment.
Prints every disagreement; ephemeris moments within a few minutes of midnight are shown with their time.
    /usr/bin/python3 tools/lunar/cross_check.py src/calendar/lunar_tables.cpp
With --days, checks instead the output of `zukectl lunar 1901-02-19 2100-12-31` (read from standard input)
day by day against the same sources: lunar date, day name, month start and solar term.
    zukectl lunar 1901-02-19 2100-12-31 | /usr/bin/python3 tools/lunar/cross_check.py --days
"""
import datetime as dt
import math
import re
import sys

import ephem
import lunardate

TERMS = ['小寒', '大寒', '立春', '雨水', '惊蛰', '春分', '清明', '谷雨', '立夏', '小满', '芒种', '夏至',
         '小暑', '大暑', '立秋', '处暑', '白露', '秋分', '寒露', '霜降', '立冬', '小雪', '大雪', '冬至']
CST = dt.timedelta(hours=8)
FIRST = dt.date(1901, 2, 19)


def read_tables(path):
    text = open(path, encoding='utf-8').read()
    years_part = text.split('kLunarYearData')[1].split('};')[0]
    entries = [int(h, 16) for h in re.findall(r'0x([0-9A-F]+)', years_part)]
    rows = re.findall(r'"((?:\d{4}\w\w){24})"', text)
    assert len(entries) == 200 and len(rows) == 200, (len(entries), len(rows))
    return entries, rows


def months_of(entry):
    """[(month, leap, days)] in calendar order."""
    if entry <= 4094:
        return [(i + 1, False, 30 if entry >> (11 - i) & 1 else 29) for i in range(12)]
    leap = entry >> 16
    out = []
    for p in range(13):
        days = 30 if entry >> (12 - p) & 1 else 29
        if p < leap:
            out.append((p + 1, False, days))
        elif p == leap:
            out.append((leap, True, days))
        else:
            out.append((p, False, days))
    return out


def lunar_days(entries):
    """Gregorian date -> (lunar year, month, day, leap) over the whole table."""
    day = FIRST
    for k, e in enumerate(entries):
        for month, leap, days in months_of(e):
            for d in range(1, days + 1):
                yield day, (1901 + k, month, d, leap)
                day += dt.timedelta(days=1)


def cst(edate):
    return ephem.Date(edate).datetime() + CST


def sun_longitude(t):
    # Apparent place, referred to the equinox of date (PyEphem's default epoch would be J2000).
    s = ephem.Sun(t)
    return math.degrees(ephem.Ecliptic(ephem.Equatorial(s.g_ra, s.g_dec, epoch=t), epoch=t).lon)


def term_moment(year, index):
    """Moment (CST) when the apparent solar longitude reaches 285 + 15 * index degrees in that year."""
    target = (285 + 15 * index) % 360
    guess = ephem.Date(dt.datetime(year, 1, 6) + dt.timedelta(days=15.2 * index))
    t = float(guess)
    for _ in range(30):
        diff = (target - sun_longitude(t) + 180) % 360 - 180
        t += diff / 360 * 365.2422
        if abs(diff) < 1e-7:
            break
    return cst(t)


def near_midnight(moment, minutes=5):
    m = moment.hour * 60 + moment.minute + moment.second / 60
    return m < minutes or m > 24 * 60 - minutes


DAY_NAMES = ['初一', '初二', '初三', '初四', '初五', '初六', '初七', '初八', '初九', '初十',
             '十一', '十二', '十三', '十四', '十五', '十六', '十七', '十八', '十九', '二十',
             '廿一', '廿二', '廿三', '廿四', '廿五', '廿六', '廿七', '廿八', '廿九', '三十']
ZODIAC = '鼠牛虎兔龙蛇马羊猴鸡狗猪'


def check_days(lines):
    """Every zukectl line against lunardate (to 2099) and the PyEphem solar terms."""
    terms = {}
    for year in range(1901, 2101):
        for i in range(24):
            terms[term_moment(year, i).date()] = TERMS[i]
    problems = 0
    count = 0
    for line in lines:
        day_text, lunar, name, term, start, festivals = line.rstrip('\n').split('\t')
        count += 1
        day = dt.date.fromisoformat(day_text)
        expected_term = terms.get(day, '')
        shown_term = '清明' if '清明节|' in festivals else term
        if shown_term != expected_term:
            problems += 1
            print(f'{day}: solar term {shown_term or "-"}, ephem {expected_term or "-"}')
        if day.year > 2099:
            continue
        ld = lunardate.LunarDate.fromSolarDate(day.year, day.month, day.day)
        want = (f'农历{ld.year}年({ZODIAC[(ld.year - 4) % 12]}){"闰" if ld.isLeapMonth else " "}'
                f'{ld.month:02d}月{ld.day:02d}日')
        if lunar != want or name != DAY_NAMES[ld.day - 1] or (start != '') != (ld.day == 1):
            problems += 1
            print(f'{day}: {lunar} {name} {start}, lunardate {want}')
    print(f'{count} days, {problems} disagreement(s)')


def main():
    if sys.argv[1:] == ['--days']:
        check_days(sys.stdin)
        return
    entries, rows = read_tables(sys.argv[1] if len(sys.argv) > 1 else 'src/calendar/lunar_tables.cpp')
    problems = 0

    # 1. lunardate, every day it covers.
    # A stretch of days that differ is one disagreement (a month starting a day earlier or later).
    starts = set()
    stretch = None
    for day, (y, m, d, leap) in lunar_days(entries):
        if d == 1:
            starts.add(day)
        ld = lunardate.LunarDate.fromSolarDate(day.year, day.month, day.day) if day.year <= 2099 else None
        differs = ld is not None and (ld.year, ld.month, ld.day, bool(ld.isLeapMonth)) != (y, m, d, leap)
        if differs and stretch is None:
            stretch = (day, f'{y}-{m}{"(leap)" if leap else ""}-{d}',
                       f'{ld.year}-{ld.month}{"(leap)" if ld.isLeapMonth else ""}-{ld.day}', 0)
        if differs:
            stretch = stretch[:3] + (stretch[3] + 1,)
        elif stretch is not None:
            problems += 1
            print(f'lunardate from {stretch[0]} for {stretch[3]} days: table {stretch[1]}, lunardate {stretch[2]}')
            stretch = None

    # 2. PyEphem new moons: every month start of the table is the CST date of a new moon.
    moons = set()
    t = ephem.Date(dt.datetime(1901, 2, 1))
    while True:
        t = ephem.next_new_moon(t)
        moment = cst(t)
        if moment.date() > dt.date(2101, 1, 28):
            break
        moons.add(moment.date())
        if near_midnight(moment):
            print(f'ephem new moon near midnight: {moment:%Y-%m-%d %H:%M:%S} CST')
        t = ephem.Date(t + 1)
    for day in sorted(starts ^ moons):
        problems += 1
        print(f'new moon {day}: {"table month start, no ephem new moon" if day in starts else "ephem new moon, no table month start"}')

    # 3. PyEphem solar terms.
    for k, row in enumerate(rows):
        year = 1901 + k
        for i in range(24):
            group = row[i * 6:i * 6 + 6]
            assert group[4:] == TERMS[i], (year, group)
            table_day = dt.date(year, int(group[:2]), int(group[2:4]))
            moment = term_moment(year, i)
            if near_midnight(moment):
                print(f'ephem {TERMS[i]} near midnight: {moment:%Y-%m-%d %H:%M:%S} CST, table {table_day}')
            if moment.date() != table_day:
                problems += 1
                print(f'term {year} {TERMS[i]}: table {table_day}, ephem {moment:%Y-%m-%d %H:%M:%S} CST')
    print(f'{problems} disagreement(s)')


if __name__ == '__main__':
    main()
