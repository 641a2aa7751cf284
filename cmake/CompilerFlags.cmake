# Warnings for every target of the project.
set(TSUKIHI_WARNINGS -Wall -Wextra -Wpedantic)
if(TSUKIHI_WERROR)
  list(APPEND TSUKIHI_WARNINGS -Werror)
endif()
