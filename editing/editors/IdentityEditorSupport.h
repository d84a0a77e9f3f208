#pragma once

#include "editing/DocumentEditControls.h"

#include <initializer_list>
#include <string>

class PickerTextField;

// What several identity editors do to their fields.
namespace identityediting {

// All-characters capitalisation on the fields that exist.
void capitalizeAll(std::initializer_list<const TextEditControl*> slots);
// Turns the wheel of a citizenship field to the country of this exact name, leaving the field
// empty; without such a country the wheel stays where it is.
void preselectCountry(const PickerEditControl& slot, const std::string& name);
// The country every citizenship wheel starts on.
inline constexpr const char* kDefaultCountryName = "Российская Федерация";
// Sets `dependent` to `source` plus the years when `source` holds a day and `dependent` none;
// a set date is never overwritten.
void setDateYearsAfter(const DateEditControl& source, DateEditControl& dependent, int years);

} // namespace identityediting
