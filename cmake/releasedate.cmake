# The release's date, given once as OMBRELIX_RELEASE_DATE (YYYY-MM-DD), in the other forms its
# readers want: OMBRELIX_RELEASE_DATE_LONG ("December 22, 2026") for the program's pages and
# OMBRELIX_RELEASE_DATE_RFC2822 ("Tue, 22 Dec 2026 12:00:00 +0000") for the package's changelog.

if(NOT OMBRELIX_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "OMBRELIX_RELEASE_DATE is not YYYY-MM-DD: ${OMBRELIX_RELEASE_DATE}")
endif()
set(_year ${CMAKE_MATCH_1})
set(_month ${CMAKE_MATCH_2})
set(_day_two_digits ${CMAKE_MATCH_3})
# Without their leading zeros, so that no reader takes them for octal numbers.
string(REGEX REPLACE "^0" "" _month "${_month}")
string(REGEX REPLACE "^0" "" _day "${_day_two_digits}")

set(_month_names January February March April May June July August September October November
    December)
set(_month_lengths 31 29 31 30 31 30 31 31 30 31 30 31)
if(_month LESS 1 OR _month GREATER 12)
  message(FATAL_ERROR "OMBRELIX_RELEASE_DATE has no such month: ${OMBRELIX_RELEASE_DATE}")
endif()
math(EXPR _index "${_month} - 1")
list(GET _month_names ${_index} _month_name)
list(GET _month_lengths ${_index} _month_length)
if(_day LESS 1 OR _day GREATER _month_length)
  message(FATAL_ERROR "OMBRELIX_RELEASE_DATE has no such day: ${OMBRELIX_RELEASE_DATE}")
endif()
string(SUBSTRING "${_month_name}" 0 3 _month_abbreviation)

# The day of the week by Sakamoto's rule: 0 is Sunday.
set(_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
list(GET _offsets ${_index} _offset)
set(_y ${_year})
if(_month LESS 3)
  math(EXPR _y "${_y} - 1")
endif()
math(EXPR _weekday "(${_y} + ${_y} / 4 - ${_y} / 100 + ${_y} / 400 + ${_offset} + ${_day}) % 7")
set(_weekday_names Sun Mon Tue Wed Thu Fri Sat)
list(GET _weekday_names ${_weekday} _weekday_name)

set(OMBRELIX_RELEASE_DATE_LONG "${_month_name} ${_day}, ${_year}")
set(OMBRELIX_RELEASE_DATE_RFC2822
    "${_weekday_name}, ${_day_two_digits} ${_month_abbreviation} ${_year} 12:00:00 +0000")
