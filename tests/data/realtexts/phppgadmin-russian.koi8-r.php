<?php

	/**
	 * Russian KOI8 language file for phpPgAdmin. 
	 * @maintainer Alexander Khodorivsky [askh@ukr.net]
	 *
	 * $Id: russian.php,v 1.12 2007/04/24 11:42:07 soranzo Exp $
	 */

	// Language and character set
	$lang['applang'] = 'Русский КОИ8';
	$lang['appcharset'] = 'KOI8-R';
	$lang['applocale'] = 'ru_RU';
  	$lang['appdbencoding'] = 'KOI8';
	$lang['applangdir'] = 'ltr';

	// Welcome  
	$lang['strintro'] = 'Добро пожаловать в phpPgAdmin.';
	$lang['strppahome'] = 'phpPgAdmin - домашняя страница';
	$lang['strpgsqlhome'] = 'PostgreSQL - домашняя страница';
	$lang['strpgsqlhome_url'] = 'http://www.postgresql.org/';
	$lang['strlocaldocs'] = 'PostgreSQL - документация (локально)';
	$lang['strreportbug'] = 'Отчет об ошибках';
	$lang['strviewfaq'] = 'Просмотр онлайн FAQ';
	$lang['strviewfaq_url'] = 'http://phppgadmin.sourceforge.net/?page=faq';
	
	// Basic strings
	$lang['strlogin'] = 'Логин';
	$lang['strloginfailed'] = 'Неверный логин';
	$lang['strlogindisallowed'] = 'Логин недопустим по соображениям безопасности';
	$lang['strserver'] = 'Сервер';
	$lang['strlogout'] = 'Перерегистрация';
	$lang['strowner'] = 'Пользователь';
	$lang['straction'] = 'Действие';
	$lang['stractions'] = 'Действия';
	$lang['strname'] = 'Имя';
	$lang['strdefinition'] = 'Определение';
	$lang['strproperties'] = 'Свойства';
	$lang['strbrowse'] = 'Просмотреть';
	$lang['strdrop'] = 'Удалить';
	$lang['strdropped'] = 'Удалено';
	$lang['strnull'] = 'Null';
	$lang['strnotnull'] = 'Not Null';
	$lang['strprev'] = '< Предыд.';
	$lang['strnext'] = 'След. >';
	$lang['strfirst'] = '<< Перв.';
	$lang['strlast'] = 'Посл. >>';
	$lang['strfailed'] = 'Прервано';
	$lang['strcreate'] = 'Создать';
	$lang['strcreated'] = 'Создано';
	$lang['strcomment'] = 'Комментарий';
	$lang['strlength'] = 'Длина';
	$lang['strdefault'] = 'По умолчанию';
	$lang['stralter'] = 'Изменить';
	$lang['strok'] = 'OK';
	$lang['strcancel'] = 'Отменить';
	$lang['strsave'] = 'Сохранить';
	$lang['strreset'] = 'Сбросить';
	$lang['strinsert'] = 'Вставить';
	$lang['strselect'] = 'Выбрать';
	$lang['strdelete'] = 'Удалить';
	$lang['strupdate'] = 'Обновить';
	$lang['strreferences'] = 'Ссылки';
	$lang['stryes'] = 'Да';
	$lang['strno'] = 'Нет';
	$lang['strtrue'] = 'Истина';
	$lang['strfalse'] = 'Ложь';
	$lang['stredit'] = 'Редактировать';
	$lang['strcolumns'] = 'Атрибуты';
	$lang['strrows'] = 'запис(ь/и/ей)';
	$lang['strrowsaff'] = 'запис(ь/и/ей) обработано.';
	$lang['strobjects'] = 'объект(а/ов)';
	$lang['strexample'] = 'и т.д.';
	$lang['strback'] = 'Назад'; 	
	$lang['strqueryresults'] = 'Результаты запроса';
	$lang['strshow'] = 'Показать';
	$lang['strempty'] = 'Очистить';
	$lang['strlanguage'] = 'Язык';
	$lang['strencoding'] = 'Кодировка';
	$lang['strvalue'] = 'Величина';
	$lang['strunique'] = 'Уникальный';
	$lang['strprimary'] = 'Первичный';
	$lang['strexport'] = 'Экспорт';
	$lang['strimport'] = 'Импорт';
	$lang['strsql'] = 'SQL';
	$lang['strgo'] = 'Выполнить';
	$lang['stradmin'] = 'Управление';
	$lang['strvacuum'] = 'Перестроить';
	$lang['stranalyze'] = 'Анализировать';
	$lang['strclusterindex'] = 'Кластеризовать';
	$lang['strclustered'] = 'Кластеризован?';
	$lang['strreindex'] = 'Перестроить индекс';
	$lang['strrun'] = 'Выполнить';
	$lang['stradd'] = 'Добавить';
	$lang['strevent'] = 'Событие';
	$lang['strwhere'] = 'Где';
	$lang['strinstead'] = 'Делать вместо';
	$lang['strwhen'] = 'Когда';
	$lang['strformat'] = 'Формат';
	$lang['strdata'] = 'Данные';
	$lang['strconfirm'] = 'Подтвердить';
	$lang['strexpression'] = 'Выражение';
	$lang['strellipsis'] = '...';
	$lang['strexpand'] = 'Расширить';
	$lang['strcollapse'] = 'Свернуть';
	$lang['strexplain'] = 'Объяснить';
	$lang['strexplainanalyze'] = 'Объяснить анализ';
	$lang['strfind'] = 'Найти';
	$lang['stroptions'] = 'Опции';
	$lang['strrefresh'] = 'Обновить';
	$lang['strdownload'] = 'Загрузить';
	$lang['strdownloadgzipped'] = 'Загрузить архив gzip';
	$lang['strinfo'] = 'Сведения';
	$lang['stroids'] = 'OIDs';
	$lang['stradvanced'] = 'Дополнительно';
	$lang['strvariables'] = 'Переменные';
	$lang['strprocess'] = 'Процесс';
	$lang['strprocesses'] = 'Процессы';
