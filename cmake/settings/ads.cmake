# Advert unit identifiers: the network's fixed prefix, a 16-digit publisher
# number, a slash and a 10-digit unit number (38 characters).
set(ROADSIDE_AD_UNIT_PATTERN "^ca-app-pub-[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]/[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
roadside_setting(ROADSIDE_AD_UNIT_BANNER "ca-app-pub-0268315061277306/7723963707" "${ROADSIDE_AD_UNIT_PATTERN}"
                 "advert unit of the banner")
roadside_setting(ROADSIDE_AD_UNIT_REWARDED "ca-app-pub-0268315061277306/8967476338" "${ROADSIDE_AD_UNIT_PATTERN}"
                 "advert unit of the rewarded video")
roadside_setting(ROADSIDE_AD_UNIT_REWARDED_SAMPLE "ca-app-pub-3940256099942544/5224354917"
                 "${ROADSIDE_AD_UNIT_PATTERN}" "the network's published sample unit for rewarded video")
