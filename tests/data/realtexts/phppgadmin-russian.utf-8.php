<?php

	/**
	 * Russian UTF-8 language file for phpPgAdmin. 
	 * based on translation of Alexander Khodorivsky [askh@ukr.net]
	 * @maintainer Alexey Baturin [alexey.baturin.nsk@gmail.com]
	 *
	 * $Id: russian.php,v 1.12 2007/04/24 11:42:07 soranzo Exp $
	 */

	// Language and character set
	$lang['applang'] = 'Русский (UTF-8)';
	$lang['appcharset'] = 'UTF-8';
	$lang['applocale'] = 'ru_RU.UTF-8';
	$lang['appdbencoding'] = 'UTF8';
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
	$lang['strlogin'] = 'Вход';
	$lang['strloginfailed'] = 'Ошибка входа';
	$lang['strlogindisallowed'] = 'Вход невозможен по соображениям безопасности';
	$lang['strserver'] = 'Сервер';
	$lang['strservers'] = 'Серверы';
	$lang['strgroupservers'] = 'Серверы в группе "%s"';
	$lang['strallservers'] = 'Все серверы';
	$lang['strintroduction'] = 'Введение';
	$lang['strhost'] = 'Хост';
	$lang['strport'] = 'Порт';
	$lang['strlogout'] = 'Выход';
	$lang['strowner'] = 'Владелец';
	$lang['straction'] = 'Действие';
	$lang['stractions'] = 'Действия';
	$lang['strname'] = 'Имя';
	$lang['strdefinition'] = 'Определение';
	$lang['strproperties'] = 'Свойства';
	$lang['strbrowse'] = 'Просмотреть';
	$lang['strenable'] = 'Включить';
	$lang['strdisable'] = 'Выключить';
	$lang['strdrop'] = 'Удалить';
	$lang['strdropped'] = 'Удалено';
	$lang['strnull'] = 'Null';
	$lang['strnotnull'] = 'Not Null';
	$lang['strprev'] = '< Пред';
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
	$lang['strkill'] = 'Убить';
	$lang['strac'] = 'Включить автодополнение';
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
	$lang['strcolumn'] = 'Атрибут';
	$lang['strcolumns'] = 'Атрибуты';
	$lang['strrows'] = 'запис(ь/и/ей)';
	$lang['strrowsaff'] = 'запис(ь/и/ей) обработано.';
	$lang['strobjects'] = 'объект(а/ов)';
	$lang['strback'] = 'Назад';
	$lang['strqueryresults'] = 'Результаты запроса';
	$lang['strshow'] = 'Показать';
	$lang['strempty'] = 'Очистить';
	$lang['strlanguage'] = 'Язык';
	$lang['strencoding'] = 'Кодировка';
	$lang['strvalue'] = 'Значение';
	$lang['strunique'] = 'Уникальный';
	$lang['strprimary'] = 'Первичный';
	$lang['strexport'] = 'Экспорт';
	$lang['strimport'] = 'Импорт';
	$lang['strallowednulls'] = 'Разрешенные NULL-символы';
	$lang['strbackslashn'] = '\N';
