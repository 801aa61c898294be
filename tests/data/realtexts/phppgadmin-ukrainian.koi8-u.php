<?php

        /**
         * Ukrainian KOI8-U language file for phpPgAdmin. 
         * @maintainer Alex Rootoff [rootoff{AT}pisem.net]
         *
         *
         */

        // Language and character set
        $lang['applang'] = 'Укра╖нська';
        $lang['appcharset'] = 'KOI8-R';
        $lang['applocale'] = 'uk_UA';
          $lang['appdbencoding'] = 'KOI8';

        // Welcome  
        $lang['strintro'] = 'В╕та╓мо вас в phpPgAdmin.';
        $lang['strppahome'] = 'phpPgAdmin - домашня стор╕нка';
        $lang['strpgsqlhome'] = 'PostgreSQL - домашня стор╕нка';
        $lang['strpgsqlhome_url'] = 'http://www.postgresql.org/';
        $lang['strlocaldocs'] = 'PostgreSQL - документац╕я (локальна)';
        $lang['strreportbug'] = 'Зв╕т про помилки';
        $lang['strviewfaq'] = 'Перегляд онлайн FAQ';
        $lang['strviewfaq_url'] = 'http://phppgadmin.sourceforge.net/?page=faq';
        
        // Basic strings
        $lang['strlogin'] = 'Лог╕н';
        $lang['strloginfailed'] = 'Неправильний пароль';
        $lang['strlogindisallowed'] = 'Лог╕н недопустимий ╕з м╕ркувань безпеки';
        $lang['strserver'] = 'Сервер';
        $lang['strlogout'] = 'Перере╓страц╕я';
        $lang['strowner'] = 'Користувач';
        $lang['straction'] = 'Д╕я';
        $lang['stractions'] = 'Д╕╖';
        $lang['strname'] = '╤м"я';
        $lang['strdefinition'] = 'Визначення';
        $lang['strproperties'] = 'Властивост╕';
        $lang['strbrowse'] = 'Переглянути';
        $lang['strdrop'] = 'Видалити';
        $lang['strdropped'] = 'Видалено';
        $lang['strnull'] = 'Null';
        $lang['strnotnull'] = 'Not Null';
        $lang['strprev'] = '< Поперед.';
        $lang['strnext'] = 'Наст. >';
        $lang['strfirst'] = '<< Перший';
        $lang['strlast'] = 'Остан. >>';
        $lang['strfailed'] = 'Перервано';
        $lang['strcreate'] = 'Створити';
        $lang['strcreated'] = 'Створено';
        $lang['strcomment'] = 'Коментар';
        $lang['strlength'] = 'Довжина';
        $lang['strdefault'] = 'По замовчуванню';
        $lang['stralter'] = 'Зм╕нити';
        $lang['strok'] = 'Гаразд';
        $lang['strcancel'] = 'В╕дм╕нити';
        $lang['strsave'] = 'Зберегти';
        $lang['strreset'] = 'Скинути';
        $lang['strinsert'] = 'Вставити';
        $lang['strselect'] = 'Вибрати';
        $lang['strdelete'] = 'Видалити';
        $lang['strupdate'] = 'Оновити';
        $lang['strreferences'] = 'Посилання';
        $lang['stryes'] = 'Так';
        $lang['strno'] = 'Н╕';
        $lang['strtrue'] = '╤стина';
        $lang['strfalse'] = 'Фальш';
        $lang['stredit'] = 'Редагувати';
        $lang['strcolumns'] = 'Атрибути';
        $lang['strrows'] = 'запис(и/╕в)';
        $lang['strrowsaff'] = 'запис(и/╕в) опрацьовано.';
        $lang['strobjects'] = 'об"╓кт(и/╕в)';
        $lang['strexample'] = '╕ т.д.';
        $lang['strback'] = 'Назад';         
        $lang['strqueryresults'] = 'Результати запиту';
        $lang['strshow'] = 'Показати';
        $lang['strempty'] = 'Очистити';
        $lang['strlanguage'] = 'Мова';
        $lang['strencoding'] = 'Кодування';
        $lang['strvalue'] = 'Значення';
        $lang['strunique'] = 'Ун╕кальний';
        $lang['strprimary'] = 'Первинний';
        $lang['strexport'] = 'Експорт';
        $lang['strimport'] = '╤мпорт';
        $lang['strsql'] = 'SQL';
        $lang['strgo'] = 'Виконати';
        $lang['stradmin'] = 'Управл╕ння';
        $lang['strvacuum'] = 'Перебудувати';
        $lang['stranalyze'] = 'Анал╕зувати';
        $lang['strclusterindex'] = 'Кластеризувати';
        $lang['strclustered'] = 'Кластеризовано?';
        $lang['strreindex'] = 'Перебудувати ╕ндекс';
        $lang['strrun'] = 'Виконати';
        $lang['stradd'] = 'Додати';
        $lang['strevent'] = 'Под╕я';
        $lang['strwhere'] = 'Де';
        $lang['strinstead'] = 'Робити зам╕сть';
        $lang['strwhen'] = 'Коли';
        $lang['strformat'] = 'Формат';
        $lang['strdata'] = 'Данн╕';
        $lang['strconfirm'] = 'П╕дтвердити';
        $lang['strexpression'] = 'Вираз';
